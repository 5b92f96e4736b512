/*
 * Loads Enchant at run time, takes the first dictionary it offers for the wanted languages and
 * checks words against it, remembering each answer. A failure at any step of the setup leaves the
 * checker unavailable, and every word then passes as correct. One shared checker is built on
 * demand and can be replaced.
 */
#include "SpellChecker.h"

#include <QLocale>

#include <enchant.h>

namespace platform {

struct SpellChecker::Enchant
{
    // The types come from Enchant's header through decltype, which does not evaluate its operand,
    // so the program needs no link to the library.
    decltype(&enchant_broker_init) brokerInit = nullptr;
    decltype(&enchant_broker_free) brokerFree = nullptr;
    decltype(&enchant_broker_request_dict) requestDict = nullptr;
    decltype(&enchant_broker_free_dict) freeDict = nullptr;
    decltype(&enchant_dict_check) check = nullptr;
    EnchantBroker* broker = nullptr;
    EnchantDict* dict = nullptr;
};

namespace {

// Far more words than a long text holds.
constexpr qsizetype kRememberedWords = 200'000;

std::unique_ptr<SpellChecker>& shared()
{
    static std::unique_ptr<SpellChecker> checker;
    return checker;
}

template <typename Function> bool resolve(QLibrary& library, Function& function, const char* name)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

} // namespace

SpellChecker::SpellChecker(const QStringList& languages, const QString& library)
    : m_library(library, 2)
{
    if (!m_library.load())
        return;
    auto enchant = std::make_unique<Enchant>();
    if (!resolve(m_library, enchant->brokerInit, "enchant_broker_init") ||
        !resolve(m_library, enchant->brokerFree, "enchant_broker_free") ||
        !resolve(m_library, enchant->requestDict, "enchant_broker_request_dict") ||
        !resolve(m_library, enchant->freeDict, "enchant_broker_free_dict") ||
        !resolve(m_library, enchant->check, "enchant_dict_check"))
        return;
    // m_enchant is set only at the end, so when it is non-null the five functions and the broker
    // are valid; dict may still be null.
    enchant->broker = enchant->brokerInit();
    if (!enchant->broker)
        return;
    for (const QString& language : languages) {
        enchant->dict = enchant->requestDict(enchant->broker, language.toUtf8().constData());
        if (enchant->dict)
            break;
    }
    m_enchant = std::move(enchant);
}

SpellChecker::~SpellChecker()
{
    if (!m_enchant)
        return;
    // The dictionary belongs to the broker and has to be released before it.
    if (m_enchant->dict)
        m_enchant->freeDict(m_enchant->broker, m_enchant->dict);
    m_enchant->brokerFree(m_enchant->broker);
}

bool SpellChecker::isAvailable() const
{
    return m_enchant && m_enchant->dict;
}

bool SpellChecker::isMisspelled(const QString& word) const
{
    if (!isAvailable())
        return false;
    if (const auto known = m_answers.constFind(word); known != m_answers.cend())
        return *known;
    // The whole memory is dropped at the limit rather than single entries; later words simply fill
    // it again.
    if (m_answers.size() >= kRememberedWords)
        m_answers.clear();
    const QByteArray utf8 = word.toUtf8();
    // Below zero is Enchant's own error: no reason to mark the word.
    const bool misspelled = m_enchant->check(m_enchant->dict, utf8.constData(), utf8.size()) > 0;
    m_answers.insert(word, misspelled);
    return misspelled;
}

QStringList SpellChecker::defaultLanguages()
{
    return {QLocale::system().name(), QStringLiteral("en_US")};
}

SpellChecker& SpellChecker::instance()
{
    if (!shared())
        shared() = std::make_unique<SpellChecker>();
    return *shared();
}

void SpellChecker::setInstance(std::unique_ptr<SpellChecker> checker)
{
    // This destroys the previous checker, so references from instance() must not be kept across
    // it. After a null one, the next instance() builds a default checker.
    shared() = std::move(checker);
}

} // namespace platform
