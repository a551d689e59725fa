#pragma once

#include <QString>

// Reference passwords are kept only as salted PBKDF2-SHA256 hashes:
//   "pbkdf2-sha256$<iterations>$<salt base64>$<key base64>"
namespace Passwords {

constexpr int kIterations = 20000;
// The most iterations a stored hash may name. A tampered file could otherwise make every login
// derive for seconds; 50,000 verify in about 0.1 s on a quiet machine here (bench_passwords).
constexpr int kMaxIterations = 50000;

QString Hash(const QString &password);
QString HashWithSalt(const QString &password, const QByteArray &salt, int iterations);
// Constant-time comparison of the derived key; false for a malformed stored hash.
bool Verify(const QString &password, const QString &storedHash);
// Hash of the shipped default password of a rights level (1 operator, 2 admin, 3 factory).
QString DefaultReferenceHash(int level);
// Whether storedHash is the shipped default of that level, i.e. the password was never changed.
bool IsDefaultReference(int level, const QString &storedHash);
// Hash of the shipped default maintenance access code (1 unlock maintenance, 2 weekly timer).
QString DefaultAccessCodeHash(int which);
bool ConstantTimeEquals(const QByteArray &a, const QByteArray &b);

} // namespace Passwords
