#pragma once

#include <QHash>
#include <QLibrary>
#include <QString>
#include <QStringList>

#include <memory>

namespace platform {

// Checks single words through Enchant, the desktop's spelling layer. The library is loaded
// at run time, so the programs start and work without it; without the library or a
// dictionary every word counts as correct. Enchant itself adds the user's personal word list.
class SpellChecker
{
public:
    // The first language with a dictionary is used.
    explicit SpellChecker(const QStringList& languages = defaultLanguages(),
                          const QString& library = QStringLiteral("enchant-2"));
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    bool isAvailable() const;
    bool isMisspelled(const QString& word) const;

    // The system locale's language, else US English.
    static QStringList defaultLanguages();

    // The checker every text area uses, made on first use.
    static SpellChecker& instance();
    // Tests put a checker for a known language, or one without a dictionary, in its place.
    static void setInstance(std::unique_ptr<SpellChecker> checker);

private:
    struct Enchant;
    QLibrary m_library;
    std::unique_ptr<Enchant> m_enchant;
    // Enchant rereads the personal word list's date for every word; a keystroke checks its
    // whole paragraph, so answers are remembered.
    mutable QHash<QString, bool> m_answers;
};

} // namespace platform
