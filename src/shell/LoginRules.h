#pragma once

#include <QString>

class CLocalConfig;

// The login's rules without widgets: which rights a password gives, and what "remember
// password" keeps. A remembered login is never kept as the password or anything it can be
// recovered from: Login/Passward1 holds a random token bound to a rights level and to that
// level's current reference hash, so changing a reference password voids its tokens. The
// login field then shows MaskText(), which logs in through the token while it is untouched.
namespace LoginRules {

struct Rights
{
    int level = 0; // 0 none, 1 operator, 2 administrator, 3 factory
    bool admin = false;
    bool super = false;
};

Rights RightsOf(int level);
// Operator and factory logins may be remembered; the administrator's may not.
bool MayRemember(int level);

// The first reference (1, then 2, then 3) the password matches, 0 for none.
int LevelOf(const QString &password, const CLocalConfig &config);

// Fixed text put in the password field for a remembered login; valid for the field's validator.
QString MaskText();

// "token:<level>:<32 random hex>:<32 hex tag>", the tag an HMAC over level and nonce keyed by
// the level's reference hash.
QString MakeToken(int level, const CLocalConfig &config);
bool LooksLikeToken(const QString &stored);
// The level of a valid token (1 or 3), else 0.
int TokenLevel(const QString &stored, const CLocalConfig &config);

// Run once before the login window is filled: a Login/Passward1 in the old scrambled form is
// read, checked against the references and replaced by a token (operator or factory level) or
// cleared. Returns the level the stored value logs in at (0 when nothing valid is remembered).
// Writes the settings file only when an old form was found.
int PrepareRemembered(CLocalConfig *config);

struct Attempt
{
    QString password;
    bool maskUntouched = false; // the field still holds the prefilled MaskText()
    bool remember = false;
};

// Judges a login attempt and applies the remember rules to Login/Passward1: operator or
// factory with remember checked store a token (an existing valid one is kept), unchecked clear
// it; the administrator leaves it as it was; a failed attempt changes nothing.
Rights Judge(const Attempt &attempt, CLocalConfig *config);

// A login password is 1 to 20 digits, letters, "_", "+", "." and "!" (what the login field takes).
bool IsValidPassword(const QString &password);
// That rule in words, for messages.
QString PasswordRule();
// Stores a new password for a rights level (1 operator, 2 administrator, 3 factory) as its
// salted hash and voids a remembered login of that level. False with the reason in *error for
// an unknown level or a password outside the rule; nothing is stored then.
bool SetPassword(CLocalConfig *config, int level, const QString &password, QString *error);

} // namespace LoginRules
