#include "config/LocalConfig.h"

#include "base/Passwords.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QSettings>
#include <QStringDecoder>

#include <cctype>

namespace {

struct IntKey
{
    const char *key;
    int def;
};
struct TextKey
{
    const char *key;
    const char *def;
};

// Table order is the file's documented order; AllEntries() lists in this order.
const IntKey kIntKeys[] = {
    {"Language/English", 0},
    {"FunctionSwitch/LeaveOutID", 0},
    {"FunctionSwitch/ShowClearAll", 0},
    {"Login/Dev", 0},
    {"Sercial/Open", 0},
    {"Sercial/MixCBR", 9600},
    {"Sercial/ProcessorCBR", 115200},
    {"Net/Open", 0},
    {"Net/Port", 23},
    {"CmdDelay/Delay", 150},
    {"LinkCtrl/Ctrl", 0},
    {"Link/AutoReconnect", 1},
    {"Mix_Main/Open", 0},
    {"Mix_Left/Open", 0},
    {"Mix_Right/Open", 0},
    {"Mix_Main/Row", 4},
    {"Mix_Left/Row", 2},
    {"Mix_Right/Row", 2},
    {"Mix_Main/Col", 4},
    {"Mix_Left/Col", 2},
    {"Mix_Right/Col", 2},
    {"DstScreen/Resolution", 15},
    {"DstScreen/WidthOne", 1920},
    {"DstScreen/HeightOne", 1080},
    {"Matrix_VGA/Open", 0},
    {"Matrix_DVI/Open", 0},
    {"Matrix_HDMI/Open", 0},
    {"Matrix_VGA/Protocol", 0},
    {"Matrix_DVI/Protocol", 0},
    {"Matrix_HDMI/Protocol", 0},
    {"Matrix_VGA/Input", 0},
    {"Matrix_DVI/Input", 0},
    {"Matrix_HDMI/Input", 0},
    {"Matrix_VGA/Output", 0},
    {"Matrix_DVI/Output", 0},
    {"Matrix_HDMI/Output", 0},
};

// The last three are the serial line beyond its rate; their defaults are the 8N1 of older files.
const TextKey kTextKeys[] = {
    {"Program/Name", ""},
    {"Readme/Content", ""},
    {"Company/Content", ""},
    {"Mix_Protocol/Name", ""},
    {"Matrix_Protocol/Name", ""},
    {"Login/Passward1", ""},
    {"Login/Passward2", ""},
    {"Net/IP", "192.168.1.192"},
    {"Language/Locale", ""},
    {"Sercial/Name", ""},
    {"Sercial/Parity", "none"},
    {"Sercial/StopBits", "1"},
    {"Sercial/FlowControl", "none"},
};

const char *const kWallGroups[] = {"Mix_Main", "Mix_Left", "Mix_Right"};
const char *const kMatrixGroups[] = {"Matrix_VGA", "Matrix_DVI", "Matrix_HDMI"};

QString referenceKey(int level)
{
    return QStringLiteral("Login/Reference%1").arg(level);
}

int defaultInt(const QString &key)
{
    for (const IntKey &k : kIntKeys)
        if (key == QLatin1String(k.key))
            return k.def;
    if (key.startsWith(QLatin1String("ClockTime")))
        return 0;
    return 0;
}

QString defaultText(const QString &key)
{
    for (const TextKey &k : kTextKeys)
        if (key == QLatin1String(k.key))
            return QString::fromUtf8(k.def);
    if (key.endsWith(QLatin1String("/OpenTime")))
        return QStringLiteral("8:00:00");
    if (key.endsWith(QLatin1String("/CloseTime")))
        return QStringLiteral("18:00:00");
    for (int level = 1; level <= 3; ++level)
        if (key == referenceKey(level))
            return Passwords::DefaultReferenceHash(level);
    for (int which = 1; which <= 2; ++which)
        if (key == QStringLiteral("Advance/Code%1").arg(which))
            return Passwords::DefaultAccessCodeHash(which);
    return QString();
}

Q_LOGGING_CATEGORY(lcConfig, "wall.config")

std::function<void(const QString &)> g_writeFailure;

// QVariant::toInt semantics: anything that is not a decimal integer reads 0.
int readInt(const QSettings &s, const QString &key, int def)
{
    if (!s.contains(key))
        return def;
    return s.value(key).toString().trimmed().toInt();
}

// The value of an INI line as the settings facility reads it, but as one text: quotes are
// dropped, backslash escapes (\n, \", \xHHHH, ...) decoded, an unquoted ";" starts a comment.
QString unescapeIniText(const QString &raw)
{
    QString out;
    bool quoted = false;
    bool anyQuote = false;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            anyQuote = true;
        } else if (c == QLatin1Char(';') && !quoted) {
            break;
        } else if (c == QLatin1Char('\\') && i + 1 < raw.size()) {
            const QChar e = raw[++i];
            if (e == QLatin1Char('x')) {
                uint v = 0;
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
QString readText(const QSettings &s, const QString &key, const QString &def)
{
    const QVariant v = s.value(key, def);
    if (v.typeId() != QMetaType::QStringList)
        return v.toString();
    return unescapeIniText(rawIniValue(s.fileName(), key));
}

// The facility writes text outside ASCII raw (UTF-8); the files of existing installations hold
// it escaped as \xHHHH, which both read back the same. Rewrites every value in that one form.
QByteArray escapeNonAscii(const QByteArray &content, bool *changed)
{
    *changed = false;
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(content);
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
        if (eq < 0 || line.startsWith(QLatin1Char('[')) || line.startsWith(QLatin1Char(';'))) {
            out += line;
            continue;
        }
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
    return *changed ? out.toUtf8() : content;
}

QString accessCodeKey(int which)
{
    return QStringLiteral("Advance/Code%1").arg(which);
}

CLocalConfig *g_instance = nullptr;

} // namespace

CLocalConfig::CLocalConfig() = default;

CLocalConfig *CLocalConfig::Instance()
{
    if (!g_instance)
        g_instance = new CLocalConfig;
    return g_instance;
}

void CLocalConfig::Release()
{
    delete g_instance;
    g_instance = nullptr;
}

namespace {
QString &settingsPath()
{
    static QString path;
    return path;
}
} // namespace

QString CLocalConfig::FileName()
{
    return settingsPath().isEmpty() ? QStringLiteral("LocalConfig.ini") : settingsPath();
}

void CLocalConfig::SetFileName(const QString &path)
{
    settingsPath() = path;
}

void CLocalConfig::SetWriteFailureHandler(std::function<void(const QString &)> handler)
{
    g_writeFailure = std::move(handler);
}

void CLocalConfig::checkLoadedFile()
{
    m_loadProblem.clear();
    QFile f(FileName());
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return;
    const QByteArray content = f.read(4 << 20);
    f.close();
    QString why;
    QStringDecoder decode(QStringDecoder::Utf8);
    (void)decode(content);
    if (content.contains('\0'))
        why = QStringLiteral("it holds a NUL byte");
    else if (decode.hasError())
        why = QStringLiteral("it is not UTF-8 text");
    else if (QSettings(FileName(), QSettings::IniFormat).status() == QSettings::FormatError)
        why = QStringLiteral("it is not in INI format");
    if (why.isEmpty())
        return;
    // Keep the damaged file for whoever wants to look at it; the settings read as defaults.
    const QString copy = FileName() + QStringLiteral(".bad-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const bool kept = QFile::exists(copy) || QFile::copy(FileName(), copy);
    m_loadProblem = kept ? QStringLiteral("%1 is damaged (%2); a copy is kept as %3; the damaged "
                                          "settings read as defaults")
                               .arg(FileName(), why, copy)
                         : QStringLiteral("%1 is damaged (%2); the damaged settings read as defaults")
                               .arg(FileName(), why);
    qCWarning(lcConfig).noquote() << m_loadProblem;
}

void CLocalConfig::LoadConfig()
{
    checkLoadedFile();
    QSettings s(FileName(), QSettings::IniFormat);
    for (const IntKey &k : kIntKeys)
        m_ints[QString::fromLatin1(k.key)] = readInt(s, QString::fromLatin1(k.key), k.def);
    for (const TextKey &k : kTextKeys) {
        const QString key = QString::fromLatin1(k.key);
        QString v = readText(s, key, QString::fromUtf8(k.def));
        if (key.startsWith(QLatin1String("Login/Passward")))
            v.remove(QLatin1Char('"'));
        m_texts[key] = v;
    }
    for (int level = 1; level <= 3; ++level) {
        const QString key = referenceKey(level);
        m_texts[key] = readText(s, key, defaultText(key));
    }
    for (int which = 1; which <= 2; ++which) {
        const QString key = accessCodeKey(which);
        m_texts[key] = readText(s, key, defaultText(key));
    }

    m_plans.clear();
    m_processorPlans.clear();
    m_portMap.clear();
    for (int slot = 1; slot <= kPlanSlots; ++slot)
        m_plans[slot] = readText(s, QStringLiteral("YuAn/%1").arg(slot), QString());
    for (int slot = 1; slot <= kPlanSlots; ++slot)
        m_processorPlans[slot] = readText(s, QStringLiteral("ProcesserYuAn/%1").arg(slot), QString());
    for (int out = 0; out < kPortMappings; ++out)
        m_portMap[out] = readInt(s, QStringLiteral("OutPortMapping/%1").arg(out), -1);
}

void CLocalConfig::LoadClockTimes()
{
    QSettings s(FileName(), QSettings::IniFormat);
    for (int n = 1; n <= kClockSlots; ++n) {
        const QString start = clockKey(n, "Start");
        m_ints[start] = readInt(s, start, 0);
        for (const char *field : {"OpenTime", "CloseTime"}) {
            const QString key = clockKey(n, field);
            m_texts[key] = readText(s, key, defaultText(key));
        }
    }
}

QList<CLocalConfig::Entry> CLocalConfig::AllEntries() const
{
    QList<Entry> out;
    auto addInt = [&](const QString &key, int def) {
        const int v = intValue(key);
        out.append({key, QString::number(v), v == def});
    };
    auto addText = [&](const QString &key, const QString &def) {
        const QString v = textValue(key);
        out.append({key, v, v == def});
    };
    for (const IntKey &k : kIntKeys)
        addInt(QString::fromLatin1(k.key), k.def);
    for (const TextKey &k : kTextKeys)
        addText(QString::fromLatin1(k.key), QString::fromUtf8(k.def));
    for (int level = 1; level <= 3; ++level)
        addText(referenceKey(level), defaultText(referenceKey(level)));
    for (int which = 1; which <= 2; ++which)
        addText(accessCodeKey(which), defaultText(accessCodeKey(which)));
    for (int n = 1; n <= kClockSlots; ++n) {
        addInt(clockKey(n, "Start"), 0);
        addText(clockKey(n, "OpenTime"), defaultText(clockKey(n, "OpenTime")));
        addText(clockKey(n, "CloseTime"), defaultText(clockKey(n, "CloseTime")));
    }
    for (auto it = m_plans.cbegin(); it != m_plans.cend(); ++it)
        out.append({QStringLiteral("YuAn/%1").arg(it.key()), it.value(), it.value().isEmpty()});
    for (auto it = m_processorPlans.cbegin(); it != m_processorPlans.cend(); ++it)
        out.append({QStringLiteral("ProcesserYuAn/%1").arg(it.key()), it.value(), it.value().isEmpty()});
    for (auto it = m_portMap.cbegin(); it != m_portMap.cend(); ++it)
        out.append({QStringLiteral("OutPortMapping/%1").arg(it.key()), QString::number(it.value()),
                    it.value() == -1});
    return out;
}

int CLocalConfig::intValue(const QString &key) const
{
    auto it = m_ints.constFind(key);
    return it == m_ints.cend() ? defaultInt(key) : it.value();
}

QString CLocalConfig::textValue(const QString &key) const
{
    auto it = m_texts.constFind(key);
    return it == m_texts.cend() ? defaultText(key) : it.value();
}

void CLocalConfig::setInt(const QString &key, int v)
{
    m_ints[key] = v;
    writeKey(key, QString::number(v));
}

void CLocalConfig::setText(const QString &key, const QString &v)
{
    m_texts[key] = v;
    writeKey(key, v);
}

bool CLocalConfig::WriteKeyText(const QString &key, const QString &value)
{
    if (m_ints.contains(key))
        m_ints[key] = value.trimmed().toInt();
    else if (m_texts.contains(key))
        m_texts[key] = value;
    writeKey(key, value);
    return m_writeError.isEmpty();
}

void CLocalConfig::writeKey(const QString &key, const QString &value)
{
    QSettings s(FileName(), QSettings::IniFormat);
    s.setValue(key, value);
    commit(s);
}

bool CLocalConfig::commit(QSettings &s)
{
    s.sync();
    QString error;
    if (s.status() != QSettings::NoError) {
        const QFileInfo file(QFileInfo(FileName()).absoluteFilePath());
        const QFileInfo dir(file.absolutePath());
        error = !dir.isWritable() || (file.exists() && !file.isWritable())
                    ? QStringLiteral("cannot write %1: the folder or file is read-only").arg(file.filePath())
                    : QStringLiteral("cannot write %1").arg(file.filePath());
    } else {
        QFile f(FileName());
        bool changed = false;
        QByteArray content;
        if (f.open(QIODevice::ReadOnly)) {
            content = escapeNonAscii(f.readAll(), &changed);
            f.close();
        }
        if (changed) {
            QSaveFile out(FileName());
            if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit())
                error = QStringLiteral("cannot write %1: %2")
                            .arg(QFileInfo(FileName()).absoluteFilePath(), out.errorString());
        }
    }
    m_writeError = error;
    if (error.isEmpty())
        return true;
    qCWarning(lcConfig).noquote() << error;
    if (g_writeFailure)
        g_writeFailure(error);
    return false;
}

QString CLocalConfig::GetReferenceHash(int level) const
{
    return textValue(referenceKey(level));
}

void CLocalConfig::SetReferenceHash(int level, const QString &hash)
{
    setText(referenceKey(level), hash);
}

QString CLocalConfig::GetAccessCodeHash(int which) const
{
    return textValue(accessCodeKey(which));
}

void CLocalConfig::SetAccessCodeHash(int which, const QString &hash)
{
    setText(accessCodeKey(which), hash);
}

int CLocalConfig::GetBaudRate(int selector) const
{
    return intValue(selector ? QStringLiteral("Sercial/ProcessorCBR") : QStringLiteral("Sercial/MixCBR"));
}

void CLocalConfig::SetBaudRate(int selector, int rate)
{
    setInt(selector ? QStringLiteral("Sercial/ProcessorCBR") : QStringLiteral("Sercial/MixCBR"), rate);
}

void CLocalConfig::SetScreenSize(int width, int height)
{
    m_ints[QStringLiteral("DstScreen/WidthOne")] = width;
    m_ints[QStringLiteral("DstScreen/HeightOne")] = height;
    QSettings s(FileName(), QSettings::IniFormat);
    s.setValue(QStringLiteral("DstScreen/WidthOne"), width);
    s.setValue(QStringLiteral("DstScreen/HeightOne"), height);
    commit(s);
}

void CLocalConfig::SetClockTime(int n, int start, const QString &openTime, const QString &closeTime)
{
    m_ints[clockKey(n, "Start")] = start;
    m_texts[clockKey(n, "OpenTime")] = openTime;
    m_texts[clockKey(n, "CloseTime")] = closeTime;
    QSettings s(FileName(), QSettings::IniFormat);
    s.setValue(clockKey(n, "Start"), start);
    s.setValue(clockKey(n, "OpenTime"), openTime);
    s.setValue(clockKey(n, "CloseTime"), closeTime);
    commit(s);
}

bool CLocalConfig::setPlan(QMap<int, QString> &map, const char *group, int slot, const QString &name)
{
    if (!name.isEmpty()) {
        for (const QString &held : std::as_const(map))
            if (held == name)
                return false;
    }
    map[slot] = name;
    writeKey(QStringLiteral("%1/%2").arg(QLatin1String(group), QString::number(slot)), name);
    return true;
}

bool CLocalConfig::SetPlanName(int slot, const QString &name)
{
    return setPlan(m_plans, "YuAn", slot, name);
}

bool CLocalConfig::SetProcessorPlanName(int slot, const QString &name)
{
    return setPlan(m_processorPlans, "ProcesserYuAn", slot, name);
}

void CLocalConfig::ClearProcessorPlanNames()
{
    for (int slot = 1; slot <= kPlanSlots; ++slot)
        SetProcessorPlanName(slot, QString());
}

void CLocalConfig::SetPortMapping(int output, int port)
{
    m_portMap[output] = port;
    writeKey(QStringLiteral("OutPortMapping/%1").arg(output), QString::number(port));
}

void CLocalConfig::ClearPortMappings()
{
    m_portMap.clear();
    QSettings s(FileName(), QSettings::IniFormat);
    s.remove(QStringLiteral("OutPortMapping"));
    commit(s);
}

void CLocalConfig::SetRemark(const QString &key, const QString &remark)
{
    writeKey(QStringLiteral("Remark/") + key, remark);
}

QString CLocalConfig::GetRemark(const QString &key) const
{
    QSettings s(FileName(), QSettings::IniFormat);
    return readText(s, QStringLiteral("Remark/") + key, QString());
}

void CLocalConfig::ClearRemarks()
{
    QSettings s(FileName(), QSettings::IniFormat);
    s.remove(QStringLiteral("Remark"));
    commit(s);
}

QString CLocalConfig::wallKey(Wall w, const char *field)
{
    return QStringLiteral("%1/%2").arg(QLatin1String(kWallGroups[w]), QLatin1String(field));
}

QString CLocalConfig::matrixKey(MatrixKind k, const char *field)
{
    return QStringLiteral("%1/%2").arg(QLatin1String(kMatrixGroups[k]), QLatin1String(field));
}

QString CLocalConfig::clockKey(int n, const char *field)
{
    return QStringLiteral("ClockTime%1/%2").arg(QString::number(n), QLatin1String(field));
}
