/*
 * Derives and checks salted PBKDF2-SHA256 keys in the "$"-separated text form, and holds the
 * built-in hashes of the shipped defaults. Hash draws a fresh 16-byte salt and passes it with
 * kIterations to HashWithSalt, which writes the iteration count, the Base64 salt and the Base64
 * derived key. Verify splits such a text back apart, bounds the iteration count and re-derives
 * with the stored salt. It then compares the two keys in constant time.
 */
#include "base/Passwords.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace Passwords {

namespace {
// 32 bytes, the SHA-256 output size; Verify rejects a stored key of any other length.
constexpr int kKeyLength = 32;

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    // The password is taken as UTF-8 bytes, so the same text always derives the same key for a
    // given salt and count.
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              kKeyLength);
}
} // namespace

QString HashWithSalt(const QString &password, const QByteArray &salt, int iterations)
{
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(QString::number(iterations), QString::fromLatin1(salt.toBase64()),
             QString::fromLatin1(derive(password, salt, iterations).toBase64()));
}

QString Hash(const QString &password)
{
    QByteArray salt(16, Qt::Uninitialized);
    // The system generator is the operating system's cryptographically secure source, not a seeded
    // pseudo-random one.
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return HashWithSalt(password, salt, kIterations);
}

bool ConstantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    // Differing lengths return at once; equal lengths always walk every byte, OR-ing the
    // differences, so the time does not depend on where the first mismatch sits.
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

bool Verify(const QString &password, const QString &storedHash)
{
    // A well-formed hash splits into exactly four fields; a missing field or an extra '$' gives
    // another count and fails.
    const QStringList parts = storedHash.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256"))
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // Bounded so a tampered settings file cannot make the login hang.
    if (!ok || iterations < 1 || iterations > kMaxIterations)
        return false;
    // Base64 that is not well formed may decode to fewer bytes, so the checks below on an empty
    // salt and a 32-byte key catch it.
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    if (salt.isEmpty() || expected.size() != kKeyLength)
        return false;
    return ConstantTimeEquals(derive(password, salt, iterations), expected);
}

// Any level other than 1, 2 or 3 gives an empty string.
QString DefaultReferenceHash(int level)
{
    // Hashes of the shipped default passwords (see the README); change them with
    // "wallctl passwd".
    switch (level) {
    case 1:
        return QStringLiteral(
            "pbkdf2-sha256$20000$6GQxeWqnJkes4n5e1cRMkw==$gbu2GOQzZe0lIfHzApLE3HAMjbbIzNiqtRN4QmeJGYE=");
    case 2:
        return QStringLiteral(
            "pbkdf2-sha256$20000$+M2yEKxQ9B73Fty6XqmVvQ==$BnDNGOIcMBii5lJb8kYNesMJEdVPSqGqXW5+/PnFRIg=");
    case 3:
        return QStringLiteral(
            "pbkdf2-sha256$20000$fIO9d56E5e2jMbG32To8sg==$ZW5o+oFvw+ffYp6DOGx40bpgHhDzbxzVfeD07pP8HFc=");
    default: return QString();
    }
}

bool IsDefaultReference(int level, const QString &storedHash)
{
    // The defaults carry fixed salts, so an unchanged password keeps exactly this text.
    const QString shipped = DefaultReferenceHash(level);
    // The empty check stops an unknown level from matching an empty stored hash.
    return !shipped.isEmpty() && storedHash == shipped;
}

// Any value other than 1 or 2 gives an empty string.
QString DefaultAccessCodeHash(int which)
{
    // The installers' codes; change them with "wallctl passwd maintenance|timing".
    switch (which) {
    case 1:
        return QStringLiteral(
            "pbkdf2-sha256$20000$yvOTioUTHHmq2v9W3mlOqg==$Sm9aLoyQklnrHv94I43S8oNtNoxVSbIDS3wPKSSb0Q0=");
    case 2:
        return QStringLiteral(
            "pbkdf2-sha256$20000$opqVbFw3YFPgq/HuRw9oLQ==$B4FAncIf2P5rPzuHQ4cW60yqr56cR05CUe56iwj/MZ4=");
    default: return QString();
    }
}

} // namespace Passwords
