/*
 * Keeps the settings of LocalConfig.ini in memory maps and writes every change straight through to
 * the file. LoadConfig and LoadClockTimes walk ConfigKeys::Table, use slotOf to send each row to
 * the int, text, plan or port map, and read into local maps under the file lock before copying
 * them in under the memory lock. Every setter goes through write or setPlan: the file lock first,
 * then memory changed under the memory lock, then the key set in a fresh QSettings and passed to
 * commit, which syncs and rewrites non-ASCII text as \x escapes. reportWrite logs a failure and
 * calls the handler once every lock is released. Readers take only the memory lock and get
 * unshared copies, numbers bounded again by their key's range.
 */
#include "config/LocalConfig.h"

#include "config/ConfigKeys.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QSettings>
#include <QStringDecoder>

#include <cctype>

namespace {

using ConfigKeys::Key;
using ConfigKeys::Kind;

// Out-of-range values, a damaged file and failed writes are all logged under this category.
Q_LOGGING_CATEGORY(lcConfig, "wall.config")

bool isNumber(const Key &k)
{
    // Code rows hold numbers as well, so they are cached and bounded like Int rows.
    return k.kind == Kind::Int || k.kind == Kind::Code;
}

// Where a row's value is kept in memory.
enum class Slot { Int, Text, Plan, ProcessorPlan, Port, Clock };

// The name prefix is tested before the kind, so "YuAn/7" is a Plan slot whatever its kind, and
// only rows outside the four map families fall to Int or Text, e.g. "Net/Port" to Int.
Slot slotOf(const Key &k)
{
    if (k.name.startsWith(QLatin1String("YuAn/")))
        return Slot::Plan;
    if (k.name.startsWith(QLatin1String("ProcesserYuAn/")))
        return Slot::ProcessorPlan;
    if (k.name.startsWith(QLatin1String("OutPortMapping/")))
        return Slot::Port;
    if (k.name.startsWith(QLatin1String("ClockTime")))
        return Slot::Clock;
    return isNumber(k) ? Slot::Int : Slot::Text;
}

// The number after the slash of a map key ("YuAn/7" -> 7).
int mapIndex(const QString &key)
{
    // Everything after the first slash is parsed, so a key with a second slash or a non-numeric
    // tail gives 0.
    return key.section(QLatin1Char('/'), 1).toInt();
}

// An unknown key defaults to 0.
int defaultInt(const QString &key)
{
    const Key *k = ConfigKeys::Find(key);
    return k ? k->DefaultInt() : 0;
}

// An unknown key defaults to an empty text.
QString defaultText(const QString &key)
{
    const Key *k = ConfigKeys::Find(key);
    return k ? k->def : QString();
}

// An unknown key has no range, so its value passes through unchanged.
int bounded(const QString &key, int v)
{
    const Key *k = ConfigKeys::Find(key);
    return k ? k->Bound(v) : v;
}

// g_instance, settingsPath() and g_writeFailure are read and written only under g_staticsLock.
QMutex g_staticsLock; // the handler, the file name and the instance
std::function<void(const QString &)> g_writeFailure;

// QVariant::toInt semantics: anything that is not a decimal integer reads 0.
int readInt(const QSettings &s, const QString &key, int def)
{
    // Only an absent key gives def; a present but non-numeric value such as "Net/Port=abc" gives
    // 0, which Bound then turns into the default for a code or flag, or into the low bound for a
    // measure.
    if (!s.contains(key))
        return def;
    return s.value(key).toString().trimmed().toInt();
}

// A number as the program uses it: brought into its key's range, and said so in the log, since
// a hand-edited pause of 900000 ms would otherwise hold every queued command for 15 minutes.
int readBoundedInt(const QSettings &s, const QString &key, int def)
{
    const int raw = readInt(s, key, def);
    const int v = bounded(key, raw);
    // Find cannot return null here: bounded changes nothing for a key the table does not know.
    if (v != raw) {
        const Key *k = ConfigKeys::Find(key);
        qCWarning(lcConfig).noquote()
            << QStringLiteral("%1: %2=%3 is outside %4; %5 is used")
                   .arg(CLocalConfig::FileName(), key, QString::number(raw), k->Range(), QString::number(v));
    }
    return v;
}

// The value of an INI line as the settings facility reads it, but as one text: quotes are
// dropped, backslash escapes (\n, \", \xHHHH, ...) decoded, an unquoted ";" starts a comment.
QString unescapeIniText(const QString &raw)
{
    // Worked case: `"a;b" ; note` gives "a;b " — the ";" inside the quotes is kept, the blank
    // after the closing quote is kept, and the unquoted ";" ends the value.
    QString out;
    bool quoted = false;
    bool anyQuote = false;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        // An escaped quote (\") never reaches this branch, so it is kept as a character and does
        // not toggle quoting.
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            anyQuote = true;
        } else if (c == QLatin1Char(';') && !quoted) {
            break;
        } else if (c == QLatin1Char('\\') && i + 1 < raw.size()) {
            const QChar e = raw[++i];
            if (e == QLatin1Char('x')) {
                uint v = 0;
                // Every following hex digit is taken into the escape, with no length limit;
                // escapeNonAscii relies on this when it escapes a hex digit that follows an
                // escape.
                while (i + 1 < raw.size() && isxdigit(raw[i + 1].toLatin1())) {
                    v = v * 16 + uint(QString(raw[++i]).toUInt(nullptr, 16));
                }
                out += QChar(char16_t(v));
            } else {
                static const QString from = QStringLiteral("abfnrtv");
                static const char16_t to[] = u"\a\b\f\n\r\t\v";
                const qsizetype k = from.indexOf(e);
                out += k >= 0 ? QChar(to[k]) : e;
            }
        } else {
            out += c;
        }
    }
    // Blanks are trimmed only from an unquoted value; quoting keeps leading and trailing blanks.
    return anyQuote ? out : out.trimmed();
}

// The raw text after "key=" in the file, for a value the facility split into a list at its
// commas ("Name=Wall, Console").
QString rawIniValue(const QString &file, const QString &key)
{
    const qsizetype slash = key.indexOf(QLatin1Char('/'));
    const QString group = QLatin1Char('[') + key.left(slash) + QLatin1Char(']');
    const QString name = key.mid(slash + 1);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    bool inGroup = false;
    QString found;
    // The file is scanned to its end and the last matching line wins; lines before the first group
    // header belong to no group. An unreadable file gives an empty text.
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == group;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (inGroup && eq > 0 && line.left(eq).trimmed() == name)
            found = line.mid(eq + 1);
    }
    return found;
}

// A text key: one text even when it holds commas, which the facility would make a list of.
// A text of its own, sharing no buffer. The settings facility keeps what it reads and writes in a
// process-wide cache and releases it inside QtCore, whose reference counting the thread checker
// cannot see; a buffer shared between that cache and the values readers copy would look to it
// like a race. Values cross that border only as copies.
QString owned(const QString &text)
{
    // Deep copy of the characters; an empty text becomes a null QString.
    return text.isEmpty() ? QString() : QString(text.constData(), text.size());
}

QString readText(const QSettings &s, const QString &key, const QString &def)
{
    const QVariant v = s.value(key, def);
    // The facility returns a list when the value holds unquoted commas: for `Name=Wall, Console`
    // the raw line is fetched again and unescaped to the single text "Wall, Console".
    if (v.typeId() != QMetaType::QStringList)
        return owned(v.toString());
    return unescapeIniText(rawIniValue(s.fileName(), key));
}

// The facility writes text outside ASCII raw (UTF-8); the files of existing installations hold
// it escaped as \xHHHH, which both read back the same. Rewrites every value in that one form.
QByteArray escapeNonAscii(const QByteArray &content, bool *changed)
{
    *changed = false;
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(content);
    // The whole content is decoded once, so any invalid byte leaves the file untouched and
    // *changed false.
    if (decode.hasError())
        return content; // not UTF-8 at all: leave it as it is
    QString out;
    out.reserve(text.size() + 16);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype l = 0; l < lines.size(); ++l) {
        const QString &line = lines[l];
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (l)
            out += QLatin1Char('\n');
        // Group headers, comment lines and lines without "=" are copied unchanged; only the part
        // after the first "=" is rewritten, never the key.
        if (eq < 0 || line.startsWith(QLatin1Char('[')) || line.startsWith(QLatin1Char(';'))) {
            out += line;
            continue;
        }
        // Each line is written back without its "\n" and the separator is re-added before every
        // line but the first, so the line count and any "\r" stay as they were.
        out += QStringView(line).left(eq + 1);
        bool escapeNextHex = false;
        for (qsizetype i = eq + 1; i < line.size(); ++i) {
            const QChar c = line[i];
            const bool hex = c.unicode() < 0x80 && isxdigit(c.toLatin1());
            if (c.unicode() >= 0x80 || (escapeNextHex && hex)) {
                // A hex digit right after an escape would be read as part of it.
                out += QStringLiteral("\\x") + QString::number(c.unicode(), 16);
                escapeNextHex = true;
                *changed = true;
            } else {
                out += c;
                escapeNextHex = false;
            }
        }
    }
    // When nothing was escaped the original bytes come back, so commit skips the rewrite.
    return *changed ? out.toUtf8() : content;
}

// Created on first Instance(); Release deletes it, and the next Instance() makes a fresh one that
// holds nothing until it is loaded again.
CLocalConfig *g_instance = nullptr;

QString &settingsPath()
{
    // Empty means the default "LocalConfig.ini" in the working directory.
    static QString path;
    return path;
}

} // namespace

CLocalConfig::CLocalConfig() = default;

CLocalConfig *CLocalConfig::Instance()
{
    QMutexLocker lock(&g_staticsLock);
    if (!g_instance)
        g_instance = new CLocalConfig;
    return g_instance;
}

void CLocalConfig::Release()
{
    QMutexLocker lock(&g_staticsLock);
    delete g_instance;
    g_instance = nullptr;
}

QString CLocalConfig::FileName()
{
    QMutexLocker lock(&g_staticsLock);
    return settingsPath().isEmpty() ? QStringLiteral("LocalConfig.ini") : settingsPath();
}

void CLocalConfig::SetFileName(const QString &path)
{
    QMutexLocker lock(&g_staticsLock);
    settingsPath() = path;
}

void CLocalConfig::SetWriteFailureHandler(std::function<void(const QString &)> handler)
{
    QMutexLocker lock(&g_staticsLock);
    g_writeFailure = std::move(handler);
}

QString CLocalConfig::checkLoadedFile()
{
    // A missing or unreadable file counts as no problem; its settings simply read as defaults.
    QFile f(FileName());
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return QString();
    // At most 4 MiB (4 << 20 bytes) is examined; nothing past that is checked.
    const QByteArray content = f.read(4 << 20);
    f.close();
    QString why;
    QStringDecoder decode(QStringDecoder::Utf8);
    (void)decode(content);
    // Checks run in this order, so a file that has a NUL and also invalid UTF-8 is reported for
    // its NUL.
    if (content.contains('\0'))
        why = QStringLiteral("it holds a NUL byte");
    else if (decode.hasError())
        why = QStringLiteral("it is not UTF-8 text");
    else if (QSettings(FileName(), QSettings::IniFormat).status() == QSettings::FormatError)
        why = QStringLiteral("it is not in INI format");
    if (why.isEmpty())
        return QString();
    // Keep the damaged file for whoever wants to look at it; the settings read as defaults.
    const QString copy = FileName() + QStringLiteral(".bad-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // The copy name has a one-second resolution; a copy already made in the same second counts as
    // kept.
    const bool kept = QFile::exists(copy) || QFile::copy(FileName(), copy);
    const QString problem =
        kept ? QStringLiteral(
                   "%1 is damaged (%2); a copy is kept as %3; the damaged settings read as defaults")
                   .arg(FileName(), why, copy)
             : QStringLiteral("%1 is damaged (%2); the damaged settings read as defaults")
                   .arg(FileName(), why);
    qCWarning(lcConfig).noquote() << problem;
    return problem;
}

void CLocalConfig::LoadConfig()
{
    // The file lock keeps a writer from changing the file between the check and the read.
    QMutexLocker fileLock(&m_fileLock);
    const QString problem = checkLoadedFile();
    QSettings s(FileName(), QSettings::IniFormat);
    QMap<QString, int> ints;
    QMap<QString, QString> texts;
    QMap<int, QString> plans;
    QMap<int, QString> processorPlans;
    QMap<int, int> portMap;
    for (const Key &k : ConfigKeys::Table()) {
        switch (slotOf(k)) {
        // LoadConfig skips the ClockTime rows; they keep whatever they held until LoadClockTimes
        // runs, and read their defaults before that.
        case Slot::Clock: break; // the timer slots have a load of their own
        case Slot::Int: ints[k.name] = readBoundedInt(s, k.name, k.DefaultInt()); break;
        case Slot::Text: {
            QString v = readText(s, k.name, k.def);
            // Both password rows lose every double quote, escaped ones included, after readText
            // has dropped the unescaped ones.
            if (k.name.startsWith(QLatin1String("Login/Passward")))
                v.remove(QLatin1Char('"'));
            texts[k.name] = v;
            break;
        }
        case Slot::Plan: plans[mapIndex(k.name)] = readText(s, k.name, k.def); break;
        case Slot::ProcessorPlan: processorPlans[mapIndex(k.name)] = readText(s, k.name, k.def); break;
        case Slot::Port: portMap[mapIndex(k.name)] = readBoundedInt(s, k.name, k.DefaultInt()); break;
        }
    }
    // The memory lock is taken only once the file is read, so readers never wait on the disk. Ints
    // and texts are merged, which leaves clock values and keys set by other means in place, while
    // the three maps are replaced whole.
    QMutexLocker memory(&m_memoryLock);
    m_loadProblem = problem;
    for (auto it = ints.cbegin(); it != ints.cend(); ++it)
        m_ints[it.key()] = it.value();
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        m_texts[it.key()] = it.value();
    m_plans = plans;
    m_processorPlans = processorPlans;
    m_portMap = portMap;
}

// Reads the ClockTime rows only, with no damage check and without touching LoadProblem; it may run
// before or after LoadConfig.
void CLocalConfig::LoadClockTimes()
{
    QMutexLocker fileLock(&m_fileLock);
    QSettings s(FileName(), QSettings::IniFormat);
    QMap<QString, int> ints;
    QMap<QString, QString> texts;
    for (const Key &k : ConfigKeys::Table()) {
        if (slotOf(k) != Slot::Clock)
            continue;
        if (isNumber(k))
            ints[k.name] = readBoundedInt(s, k.name, k.DefaultInt());
        else
            texts[k.name] = readText(s, k.name, k.def);
    }
    QMutexLocker memory(&m_memoryLock);
    for (auto it = ints.cbegin(); it != ints.cend(); ++it)
        m_ints[it.key()] = it.value();
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        m_texts[it.key()] = it.value();
}

QString CLocalConfig::LoadProblem() const
{
    QMutexLocker lock(&m_memoryLock);
    return owned(m_loadProblem);
}

QString CLocalConfig::LastWriteError() const
{
    QMutexLocker lock(&m_memoryLock);
    return owned(m_writeError);
}

// Memory only: nothing reaches the file, and a later LoadConfig replaces the value with the file's
// if the key is a table row.
void CLocalConfig::PresetLanguage(int v)
{
    QMutexLocker lock(&m_memoryLock);
    m_ints[QStringLiteral("Language/English")] = v;
}

// Each value is fetched with its own lock, so the list is not one snapshot taken at a single
// instant. A row is default when its effective value equals its table default.
QList<CLocalConfig::Entry> CLocalConfig::AllEntries() const
{
    QList<Entry> out;
    for (const Key &k : ConfigKeys::Table()) {
        switch (slotOf(k)) {
        case Slot::Int:
        case Slot::Clock:
            if (isNumber(k)) {
                const int v = intValue(k.name);
                out.append({k.name, QString::number(v), v == k.DefaultInt()});
            } else {
                const QString v = textValue(k.name);
                out.append({k.name, v, v == k.def});
            }
            break;
        case Slot::Text: {
            const QString v = textValue(k.name);
            out.append({k.name, v, v == k.def});
            break;
        }
        // Plan, processor-plan and port rows are skipped here; the maps below list only the
        // entries they hold, an empty plan name or a port of -1 counting as default.
        default: break; // the maps follow, with exactly the entries they hold
        }
    }
    const QMap<int, QString> plans = GetPlanNames();
    const QMap<int, QString> processorPlans = GetProcessorPlanNames();
    const QMap<int, int> ports = GetAllPortMappings();
    for (auto it = plans.cbegin(); it != plans.cend(); ++it)
        out.append({QStringLiteral("YuAn/%1").arg(it.key()), it.value(), it.value().isEmpty()});
    for (auto it = processorPlans.cbegin(); it != processorPlans.cend(); ++it)
        out.append({QStringLiteral("ProcesserYuAn/%1").arg(it.key()), it.value(), it.value().isEmpty()});
    for (auto it = ports.cbegin(); it != ports.cend(); ++it)
        out.append({QStringLiteral("OutPortMapping/%1").arg(it.key()), QString::number(it.value()),
                    it.value() == -1});
    return out;
}

int CLocalConfig::intValue(const QString &key) const
{
    int v = 0;
    {
        QMutexLocker lock(&m_memoryLock);
        auto it = m_ints.constFind(key);
        // A key never loaded or set reads its default, unbounded.
        if (it == m_ints.cend())
            return defaultInt(key);
        v = it.value();
    }
    // Bounded outside the lock, since the table is read-only: a value stored by a setter is not
    // checked, so SetNetPort(0) reads back as Bound makes it, e.g. the default of a non-measure
    // key.
    return bounded(key, v);
}

// Readers on other threads get copies that share nothing with the store: a shared buffer
// released later by an assignment inside QtCore is a race the thread checker cannot rule out.
QString CLocalConfig::textValue(const QString &key) const
{
    QMutexLocker lock(&m_memoryLock);
    auto it = m_texts.constFind(key);
    // A key never loaded or set reads its table default, or an empty text when the table lacks it.
    return it == m_texts.cend() ? defaultText(key) : owned(it.value());
}

QMap<int, QString> CLocalConfig::GetPlanNames() const
{
    QMutexLocker lock(&m_memoryLock);
    QMap<int, QString> out;
    for (auto it = m_plans.cbegin(); it != m_plans.cend(); ++it)
        out.insert(it.key(), owned(it.value()));
    return out;
}

QMap<int, QString> CLocalConfig::GetProcessorPlanNames() const
{
    QMutexLocker lock(&m_memoryLock);
    QMap<int, QString> out;
    for (auto it = m_processorPlans.cbegin(); it != m_processorPlans.cend(); ++it)
        out.insert(it.key(), owned(it.value()));
    return out;
}

int CLocalConfig::GetPortMapping(int output) const
{
    QMutexLocker lock(&m_memoryLock);
    // An output with no entry reads -1.
    return m_portMap.value(output, -1);
}

QMap<int, int> CLocalConfig::GetAllPortMappings() const
{
    QMutexLocker lock(&m_memoryLock);
    QMap<int, int> out;
    for (auto it = m_portMap.cbegin(); it != m_portMap.cend(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

void CLocalConfig::setInt(const QString &key, int v)
{
    // Memory is changed before the file is written and is not restored when the write fails;
    // LastWriteError and the handler report the failure.
    writeKey(key, QString::number(v), [this, key, v] { m_ints[key] = v; });
}

void CLocalConfig::setText(const QString &key, const QString &v)
{
    writeKey(key, v, [this, key, v] { m_texts[key] = v; });
}

bool CLocalConfig::WriteKeyText(const QString &key, const QString &value)
{
    // Only a key already cached changes in memory; any other key changes in the file alone until
    // the next load. A cached int takes the trimmed text as a number, so " 42 " stores 42 and
    // "abc" stores 0, while the file keeps the text as given.
    return writeKey(key, value, [this, key, value] {
        if (m_ints.contains(key))
            m_ints[key] = value.trimmed().toInt();
        else if (m_texts.contains(key))
            m_texts[key] = value;
    });
}

bool CLocalConfig::writeKey(const QString &key, const QString &value, const std::function<void()> &memory)
{
    return write(memory, [&](QSettings &s) { s.setValue(owned(key), owned(value)); });
}

// A null `memory` writes the file only, as remarks do.
bool CLocalConfig::write(const std::function<void()> &memory, const std::function<void(QSettings &)> &file)
{
    QString error;
    {
        QMutexLocker fileLock(&m_fileLock);
        if (memory) {
            QMutexLocker lock(&m_memoryLock);
            memory();
        }
        QSettings s(FileName(), QSettings::IniFormat);
        file(s);
        // m_writeError is set on every write, so a success clears the previous error.
        error = commit(s);
        QMutexLocker lock(&m_memoryLock);
        m_writeError = error;
    }
    // Reported after the file lock is released, so the handler may call back into the store.
    return reportWrite(error);
}

bool CLocalConfig::reportWrite(const QString &error)
{
    if (error.isEmpty())
        return true;
    qCWarning(lcConfig).noquote() << error;
    std::function<void(const QString &)> handler;
    {
        QMutexLocker lock(&g_staticsLock);
        // A copy is taken so the handler runs without g_staticsLock and may be replaced meanwhile.
        handler = g_writeFailure;
    }
    // Called with no lock held: a handler may well read the settings back.
    if (handler)
        handler(error);
    return false;
}

QString CLocalConfig::commit(QSettings &s)
{
    // A failed sync is the only error reported; if the file then cannot be reopened for reading,
    // no escaping takes place and the write still counts as done.
    s.sync();
    if (s.status() != QSettings::NoError) {
        // The relative name resolves against the working directory, and the message tells a
        // read-only folder or file from other failures.
        const QFileInfo file(QFileInfo(FileName()).absoluteFilePath());
        const QFileInfo dir(file.absolutePath());
        return !dir.isWritable() || (file.exists() && !file.isWritable())
                   ? QStringLiteral("cannot write %1: the folder or file is read-only").arg(file.filePath())
                   : QStringLiteral("cannot write %1").arg(file.filePath());
    }
    QFile f(FileName());
    bool changed = false;
    QByteArray content;
    if (f.open(QIODevice::ReadOnly)) {
        content = escapeNonAscii(f.readAll(), &changed);
        f.close();
    }
    if (changed) {
        // QSaveFile writes a temporary file and replaces the settings file only on commit, so a
        // failed rewrite leaves the synced file as it was.
        QSaveFile out(FileName());
        if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit())
            return QStringLiteral("cannot write %1: %2")
                .arg(QFileInfo(FileName()).absoluteFilePath(), out.errorString());
    }
    return QString();
}

QString CLocalConfig::GetReferenceHash(int level) const
{
    return textValue(QStringLiteral("Login/Reference%1").arg(level));
}

void CLocalConfig::SetReferenceHash(int level, const QString &hash)
{
    setText(QStringLiteral("Login/Reference%1").arg(level), hash);
}

QString CLocalConfig::GetAccessCodeHash(int which) const
{
    return textValue(QStringLiteral("Advance/Code%1").arg(which));
}

void CLocalConfig::SetAccessCodeHash(int which, const QString &hash)
{
    setText(QStringLiteral("Advance/Code%1").arg(which), hash);
}

int CLocalConfig::GetBaudRate(int selector) const
{
    // A nonzero selector picks the processor rate, 0 the screen/matrix rate.
    return intValue(selector ? QStringLiteral("Sercial/ProcessorCBR") : QStringLiteral("Sercial/MixCBR"));
}

void CLocalConfig::SetBaudRate(int selector, int rate)
{
    setInt(selector ? QStringLiteral("Sercial/ProcessorCBR") : QStringLiteral("Sercial/MixCBR"), rate);
}

void CLocalConfig::SetScreenSize(int width, int height)
{
    const QString w = QStringLiteral("DstScreen/WidthOne");
    const QString h = QStringLiteral("DstScreen/HeightOne");
    // Both sizes change under one memory lock and one sync, so no reader sees a new width with an
    // old height.
    write(
        [&] {
            m_ints[w] = width;
            m_ints[h] = height;
        },
        [&](QSettings &s) {
            s.setValue(w, width);
            s.setValue(h, height);
        });
}

void CLocalConfig::SetClockTime(int n, int start, const QString &openTime, const QString &closeTime)
{
    // Start, open and close times change together under one memory lock and reach the file in one
    // sync.
    write(
        [&] {
            m_ints[clockKey(n, "Start")] = start;
            m_texts[clockKey(n, "OpenTime")] = openTime;
            m_texts[clockKey(n, "CloseTime")] = closeTime;
        },
        [&](QSettings &s) {
            s.setValue(clockKey(n, "Start"), start);
            s.setValue(clockKey(n, "OpenTime"), owned(openTime));
            s.setValue(clockKey(n, "CloseTime"), owned(closeTime));
        });
}

// `map` selects m_plans or m_processorPlans, and `group` names its section in the file.
bool CLocalConfig::setPlan(QMap<int, QString> CLocalConfig::*map, const char *group, int slot,
                           const QString &name)
{
    // The check and the change under one file lock: two threads giving two slots one name
    // cannot both succeed.
    QString error;
    {
        QMutexLocker fileLock(&m_fileLock);
        {
            QMutexLocker lock(&m_memoryLock);
            // The check includes the target slot itself, so giving slot 3 the name it already
            // holds returns false. Empty names are never refused, which lets slots be cleared.
            if (!name.isEmpty()) {
                for (const QString &held : std::as_const(this->*map))
                    if (held == name)
                        return false;
            }
            (this->*map)[slot] = name;
        }
        QSettings s(FileName(), QSettings::IniFormat);
        s.setValue(QStringLiteral("%1/%2").arg(QLatin1String(group), QString::number(slot)), owned(name));
        error = commit(s);
        QMutexLocker lock(&m_memoryLock);
        m_writeError = error;
    }
    reportWrite(error);
    // True once the name is in memory, even when the file write failed; that failure is only
    // reported.
    return true;
}

bool CLocalConfig::SetPlanName(int slot, const QString &name)
{
    return setPlan(&CLocalConfig::m_plans, "YuAn", slot, name);
}

bool CLocalConfig::SetProcessorPlanName(int slot, const QString &name)
{
    return setPlan(&CLocalConfig::m_processorPlans, "ProcesserYuAn", slot, name);
}

void CLocalConfig::ClearProcessorPlanNames()
{
    // Sixteen separate writes, each with its own sync and rewrite of the file.
    for (int slot = 1; slot <= kPlanSlots; ++slot)
        SetProcessorPlanName(slot, QString());
}

void CLocalConfig::SetPortMapping(int output, int port)
{
    writeKey(QStringLiteral("OutPortMapping/%1").arg(output), QString::number(port),
             [this, output, port] { m_portMap[output] = port; });
}

void CLocalConfig::ClearPortMappings()
{
    // Drops the whole OutPortMapping group from the file and every entry from memory.
    write([this] { m_portMap.clear(); }, [](QSettings &s) { s.remove(QStringLiteral("OutPortMapping")); });
}

void CLocalConfig::SetRemark(const QString &key, const QString &remark)
{
    // Remarks are never cached, so only the file changes.
    writeKey(QStringLiteral("Remark/") + key, remark, nullptr);
}

QString CLocalConfig::GetRemark(const QString &key) const
{
    // The file lock keeps this read from overlapping a write in progress.
    QMutexLocker fileLock(&m_fileLock);
    QSettings s(FileName(), QSettings::IniFormat);
    return readText(s, QStringLiteral("Remark/") + key, QString());
}

void CLocalConfig::ClearRemarks()
{
    write(nullptr, [](QSettings &s) { s.remove(QStringLiteral("Remark")); });
}

QString CLocalConfig::wallKey(Wall w, const char *field)
{
    // `w` indexes the array directly, so the order here must follow the Wall enum: main, left,
    // right.
    static const char *const groups[] = {"Mix_Main", "Mix_Left", "Mix_Right"};
    return QStringLiteral("%1/%2").arg(QLatin1String(groups[w]), QLatin1String(field));
}

QString CLocalConfig::matrixKey(MatrixKind k, const char *field)
{
    // `k` indexes the array directly, in MatrixKind order: VGA, DVI, HDMI.
    static const char *const groups[] = {"Matrix_VGA", "Matrix_DVI", "Matrix_HDMI"};
    return QStringLiteral("%1/%2").arg(QLatin1String(groups[k]), QLatin1String(field));
}

QString CLocalConfig::clockKey(int n, const char *field)
{
    // E.g. n = 3, "Start" gives "ClockTime3/Start".
    return QStringLiteral("ClockTime%1/%2").arg(QString::number(n), QLatin1String(field));
}
