// How long one login check takes: a stored hash of the iterations we write, and one of the
// most iterations a stored hash may name, against the first in the same run. The cap keeps a
// tampered settings file from freezing each login; its verify time should stay under 0.3 s.
#include "base/Passwords.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double medianMs(const QString &stored, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        const bool ok = Passwords::Verify(QStringLiteral("pw"), stored);
        times.push_back(t.nsecsElapsed() / 1e6);
        if (!ok)
            std::fprintf(stderr, "verify failed\n");
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main()
{
    const QByteArray salt("0123456789abcdef");
    const double written =
        medianMs(Passwords::HashWithSalt(QStringLiteral("pw"), salt, Passwords::kIterations), 7);
    const double cap =
        medianMs(Passwords::HashWithSalt(QStringLiteral("pw"), salt, Passwords::kMaxIterations), 5);
    std::printf("verify, %d iterations (written):  %8.1f ms\n", Passwords::kIterations, written);
    std::printf("verify, %d iterations (cap):     %8.1f ms  (%.1fx the written hash; limit 300 ms)\n",
                Passwords::kMaxIterations, cap, cap / written);
    return 0;
}
