/*
 * Decides login rights and manages the remembered login. Passwords are verified against one
 * reference hash per level. A remembered login is stored as a token whose HMAC tag is keyed by
 * that level's reference hash, so TokenLevel accepts it only while that hash is unchanged.
 * PrepareRemembered converts the old scrambled form once. Judge then checks an attempt through the
 * token while the mask is untouched, or otherwise by password, and updates the stored value.
 */
#include "shell/LoginRules.h"

#include "config/LocalConfig.h"
#include "base/Passwords.h"
#include "base/TextScrambler.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>

namespace LoginRules {

namespace {
const QString kTokenPrefix = QStringLiteral("token:");
constexpr int kNonceBytes = 16;
// The tag keeps the first 32 of the 64 hex digits the SHA-256 HMAC gives.
constexpr int kTagHex = 32;

QByteArray tagFor(int level, const QByteArray &nonceHex, const CLocalConfig &config)
{
    const QByteArray key = config.GetReferenceHash(level).toUtf8();
    // For example, level 3 with nonce N signs "wallconsole-remember:3:N"; because the level is in
    // the message, a tag is valid for one level only.
    const QByteArray message = "wallconsole-remember:" + QByteArray::number(level) + ':' + nonceHex;
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256).toHex().left(kTagHex);
}

bool isLowerHex(const QString &s, int length)
{
    if (s.size() != length)
        return false;
    // Only 0-9 and lower-case a-f pass, which is what toHex produces; upper-case hex is rejected.
    for (QChar c : s) {
        const ushort u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f')))
            return false;
    }
    return true;
}
} // namespace

Rights RightsOf(int level)
{
    Rights r;
    // A level outside 1 to 3 returns the default rights: level 0, neither admin nor super.
    if (level < 1 || level > 3)
        return r;
    r.level = level;
    r.admin = level >= 2;
    r.super = level == 3;
    return r;
}

bool MayRemember(int level)
{
    return level == 1 || level == 3;
}

int LevelOf(const QString &password, const CLocalConfig &config)
{
    if (password.isEmpty())
        return 0;
    // Levels are tried from 1 upward, so a password that matches two references gets the lower
    // level.
    for (int level = 1; level <= 3; ++level)
        if (Passwords::Verify(password, config.GetReferenceHash(level)))
            return level;
    return 0;
}

QString MaskText()
{
    return QStringLiteral("........");
}

QString MakeToken(int level, const CLocalConfig &config)
{
    QByteArray nonce(kNonceBytes, Qt::Uninitialized);
    // The 16 random bytes become a 32-digit hex nonce.
    QRandomGenerator::system()->generate(nonce.begin(), nonce.end());
    const QByteArray nonceHex = nonce.toHex();
    return kTokenPrefix + QString::number(level) + QLatin1Char(':') + QString::fromLatin1(nonceHex) +
           QLatin1Char(':') + QString::fromLatin1(tagFor(level, nonceHex, config));
}

bool LooksLikeToken(const QString &stored)
{
    return stored.startsWith(kTokenPrefix);
}

int TokenLevel(const QString &stored, const CLocalConfig &config)
{
    // Over-long stored values are rejected before they are split.
    if (!LooksLikeToken(stored) || stored.size() > 128)
        return 0;
    const QStringList parts = stored.mid(kTokenPrefix.size()).split(QLatin1Char(':'));
    if (parts.size() != 3)
        return 0;
    bool ok = false;
    const int level = parts[0].toInt(&ok);
    // Only the canonical form passes: "03" and "+3" parse to 3 but differ from "3", so they are
    // rejected; level 2 is never a valid token.
    if (!ok || !MayRemember(level) || parts[0] != QString::number(level))
        return 0;
    if (!isLowerHex(parts[1], 2 * kNonceBytes) || !isLowerHex(parts[2], kTagHex))
        return 0;
    const QByteArray expected = tagFor(level, parts[1].toLatin1(), config);
    // The tag is compared in constant time.
    return Passwords::ConstantTimeEquals(parts[2].toLatin1(), expected) ? level : 0;
}

int PrepareRemembered(CLocalConfig *config)
{
    const QString stored = config->GetPassword1();
    if (stored.isEmpty())
        return 0;
    if (LooksLikeToken(stored))
        return TokenLevel(stored, *config);
    // The old form: the password itself, scrambled. Read it this once, then never keep it.
    const int level = LevelOf(TextScrambler::Unscramble(stored), *config);
    if (MayRemember(level)) {
        config->SetPassword1(MakeToken(level, *config));
        return level;
    }
    // An old value that fails or belongs to the administrator is cleared, not converted.
    config->SetPassword1(QString());
    return 0;
}

Rights Judge(const Attempt &attempt, CLocalConfig *config)
{
    int level = 0;
    bool viaToken = false;
    // The token is tried only when the field still holds the prefilled mask; the same text typed
    // by hand is checked as a password.
    if (attempt.maskUntouched && attempt.password == MaskText()) {
        level = TokenLevel(config->GetPassword1(), *config);
        viaToken = level != 0;
    }
    // When the token fails, the text is checked as a password.
    if (level == 0)
        level = LevelOf(attempt.password, *config);
    const Rights rights = RightsOf(level);
    // Level 2 and failed attempts leave the stored value alone; an unchecked box clears it, and a
    // login through a valid token keeps that token instead of issuing a new one.
    if (MayRemember(level)) {
        if (!attempt.remember)
            config->SetPassword1(QString());
        else if (!viaToken)
            config->SetPassword1(MakeToken(level, *config));
    }
    return rights;
}

bool IsValidPassword(const QString &password)
{
    // Accepts 1 to 20 characters: digits, letters, "_", "+", "." and "!".
    static const QRegularExpression allowed(QStringLiteral("^[\\d_a-zA-Z\\+\\.!]{1,20}$"));
    return allowed.match(password).hasMatch();
}

QString PasswordRule()
{
    return QStringLiteral(
        "a password is 1 to 20 characters of digits, letters, \"_\", \"+\", \".\" and \"!\"");
}

bool SetPassword(CLocalConfig *config, int level, const QString &password, QString *error)
{
    if (level < 1 || level > 3) {
        if (error)
            *error = QStringLiteral("unknown rights level %1 (1 to 3)").arg(level);
        return false;
    }
    if (!IsValidPassword(password)) {
        if (error)
            *error = PasswordRule();
        return false;
    }
    // The token's tag is keyed by the old hash, so it would fail anyway; clearing it also stops
    // the login window from offering a mask that no longer logs in.
    const bool rememberedHere = TokenLevel(config->GetPassword1(), *config) == level;
    config->SetReferenceHash(level, Passwords::Hash(password));
    if (rememberedHere)
        config->SetPassword1(QString());
    return true;
}

} // namespace LoginRules
