#include "platform/settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

namespace settings {
namespace {

QString& Path()
{
    static QString p;
    return p;
}

std::unique_ptr<QSettings>& Store()
{
    static std::unique_ptr<QSettings> s;
    return s;
}

QSettings& Open()
{
    auto& s = Store();
    if (!s) {
        if (Path().isEmpty()) {
            const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
            Path() = QDir(dir).filePath(QStringLiteral("Tarvello/Tarvello.ini"));
        }
        s = std::make_unique<QSettings>(Path(), QSettings::IniFormat);
    }
    return *s;
}

// Section and value names may hold spaces and slashes; QSettings takes "/" as a group separator.
QString Key(const QString& section, const QString& key)
{
    QString k = key;
    k.replace(u'/', u'\\');
    return section + u'/' + k;
}

bool Done(QSettings& s) { return s.status() == QSettings::NoError; }

} // namespace

QString FilePath()
{
    Open();
    return Path();
}

void SetFilePath(const QString& path)
{
    if (Store())
        Store()->sync();
    Store().reset();
    Path() = path;
}

int GetProfileInt(const QString& section, const QString& key, int defaultValue)
{
    bool ok = false;
    const int v = Open().value(Key(section, key)).toInt(&ok);
    return ok ? v : defaultValue;
}

bool WriteProfileInt(const QString& section, const QString& key, int value)
{
    QSettings& s = Open();
    s.setValue(Key(section, key), value);
    return Done(s);
}

QString GetProfileString(const QString& section, const QString& key, const QString& defaultValue)
{
    const QVariant v = Open().value(Key(section, key));
    return v.isValid() ? v.toString() : defaultValue;
}

bool WriteProfileString(const QString& section, const QString& key, const QString& value)
{
    QSettings& s = Open();
    s.setValue(Key(section, key), value);
    return Done(s);
}

double GetProfileDouble(const QString& section, const QString& key, double defaultValue)
{
    bool ok = false;
    const double v = Open().value(Key(section, key)).toDouble(&ok);
    return ok ? v : defaultValue;
}

bool WriteProfileDouble(const QString& section, const QString& key, double value)
{
    QSettings& s = Open();
    s.setValue(Key(section, key), value);
    return Done(s);
}

bool HasProfileValue(const QString& section, const QString& key) { return Open().contains(Key(section, key)); }

void RemoveProfileValue(const QString& section, const QString& key) { Open().remove(Key(section, key)); }

bool Flush()
{
    QSettings& s = Open();
    s.sync();
    return Done(s);
}

} // namespace settings
