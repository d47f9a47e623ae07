#include "window_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace qm {

namespace {
const char kWindowFontFile[] = "/usr/share/wine/fonts/ms_sans_serif.ttf";
const char kWindowFamily[] = "MS Sans Serif";

QString& windowFamily()
{
    static QString family;
    return family;
}

QString captionFamily()
{
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const char* name : { "Liberation Sans", "Arimo", "DejaVu Sans" }) {
            if (installed.contains(QLatin1String(name)))
                return QString::fromLatin1(name);
        }
        return QStringLiteral("Sans Serif");
    }();
    return family;
}
} // namespace

bool loadWindowFont()
{
    static const bool loaded = [] {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kWindowFontFile));
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty()) {
            windowFamily() = families.first();
            return true;
        }
        // Windows has the face among its own fonts.
        if (QFontDatabase::families().contains(QLatin1String(kWindowFamily))) {
            windowFamily() = QLatin1String(kWindowFamily);
            return true;
        }
        return false;
    }();
    return loaded;
}

QFont windowFont(bool bold)
{
    QFont font;
    if (loadWindowFont()) {
        font = QFont(windowFamily());
        font.setPixelSize(13);
    } else {
        font = QFont(captionFamily());
        font.setPixelSize(11);
    }
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

QFont captionFont(int pixelSize, bool bold)
{
    QFont font(captionFamily());
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace qm
