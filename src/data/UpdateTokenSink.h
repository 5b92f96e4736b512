#pragma once

#include <QString>

// Where the data layer hands the fresh update token of an accepted save: the main
// window, which registers itself, so the data layer needs no widgets.
class UpdateTokenSink
{
public:
    virtual ~UpdateTokenSink();

    virtual void setUpdGUID(const QString& token) = 0;   // task editor
    virtual void setVUpdGuid(const QString& token) = 0;  // vault editor
    virtual void setMyUpdGUID(const QString& token) = 0; // My Life editor

    // The registered sink, or nullptr while there is none.
    static UpdateTokenSink* current();
    static void setCurrent(UpdateTokenSink* sink);
};
