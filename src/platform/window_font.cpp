#include "window_font.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

namespace qm {

namespace {
const char kWindowFontFile[] = "/usr/share/wine/fonts/ms_sans_serif.ttf";
const char kWindowFamily[] = "MS Sans Serif";
constexpr int kScalableStretch = 96; // per cent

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

std::optional<bool>& scalableOverride()
{
    static std::optional<bool> scalable;
    return scalable;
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

bool windowFaceScalable()
{
    if (scalableOverride())
        return *scalableOverride();
    // The bitmap face has one size: scaled up, Qt draws its glyphs at 1x with 2x spacing.
    return qGuiApp && qGuiApp->devicePixelRatio() > 1.0;
}

void setWindowFaceScalable(std::optional<bool> scalable)
{
    scalableOverride() = scalable;
}

QFont windowFont(bool bold)
{
    QFont font;
    if (!windowFaceScalable() && loadWindowFont()) {
        font = QFont(windowFamily());
        font.setPixelSize(13);
    } else {
        font = QFont(captionFamily());
        font.setPixelSize(11);
        // Liberation Sans runs a few per cent wider than the bitmap face, which the captions were
        // fitted to; narrowed as much, every caption fits its control in either face.
        font.setStretch(kScalableStretch);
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
