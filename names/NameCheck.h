#pragma once
#include <QString>

struct USpoofChecker;

// What a name a player chooses (an account, a character, an e-mail address)
// may hold, and the keys under which two names that only look different
// collide: the confusable skeleton and the restriction level of Unicode's
// security mechanisms, through ICU. One checker per owner; it is read-only
// once built, so it may be used from any thread.
class NameCheck {
public:
    enum class Fault {
        None,
        Invisible,     // ignorable, blank-looking, control, format or separator characters
        Unusable,      // unassigned, private use, non-characters, broken UTF-16, letters no language writes names in
        MixedScripts,  // letters of scripts not written together, or digits of two systems
    };
    // What a message speaks of.
    enum class Subject { Name, Email, Nickname };

    // Two names look alike when one of their keys equals the same key of the other.
    struct Keys {
        QString folded;  // case folded before the skeleton: "Marta" and "marta", "0" and "o"
        QString cased;   // the skeleton of the name as written: "I" and "l"
    };

    NameCheck();
    ~NameCheck();
    NameCheck(const NameCheck&) = delete;
    NameCheck& operator=(const NameCheck&) = delete;

    Fault nameFault(const QString& name) const;
    // Each part between an "@" or a "." is held to the script rule on its own:
    // a Latin mailbox at a Cyrillic domain is an address, not a disguise.
    Fault emailFault(const QString& email) const;
    Keys nameKeys(const QString& name) const;
    QString emailKey(const QString& email) const;

    // Names the way keys are made: keys stored under another version are stale.
    static QString version();

    // The player's message for a fault; empty for none.
    static QString message(Fault fault, Subject subject);

private:
    Fault characterFault(const QString& text) const;
    Fault scriptFault(const QString& part) const;
    QString skeleton(const QString& text) const;
    USpoofChecker* checker_ = nullptr;
};
