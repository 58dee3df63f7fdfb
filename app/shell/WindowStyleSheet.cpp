#include "WindowStyleSheet.h"

#include "StyleSheetScale.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>

namespace {

// Special-mode jog pictures: the file in the AppStyle folder and the
// built-in title picture it stands in for.
struct JogPicture
{
    const char *file;
    const char *builtIn;
};

constexpr JogPicture kJogPictures[] = {
    {"Left1.png", "Left1.png"},  {"Left4.png", "Left4.png"},   {"Right1.png", "right1.png"},
    {"Right4.png", "right4.png"}, {"Up1.png", "Feed1.png"},    {"Up4.png", "Feed4.png"},
    {"Down1.png", "Back1.png"},   {"Down4.png", "Back4.png"},
};
static_assert(sizeof kJogPictures / sizeof kJogPictures[0] == 8, "eight jog pictures");

constexpr const char *kTitleFolders[] = {":/default/Resources/default/img/title/",
                                         ":/gray/Resources/gray/img/title/"};

} // namespace

static void registerShellResources()
{
    Q_INIT_RESOURCE(shell);
    // The sheets name the Windows system font "SimSun"; where it is not
    // installed, narrow fonts of this system stand in for it, so that the
    // bars keep their width.
    if (!QFontDatabase().families().contains(QStringLiteral("SimSun")))
        QFont::insertSubstitutions(QStringLiteral("SimSun"),
                                   {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("WenQuanYi Micro Hei")});
}

void WindowStyleSheet::initResources()
{
    static const bool done = (registerShellResources(), true);
    Q_UNUSED(done)
}

QString WindowStyleSheet::resourcePath(int theme)
{
    return QStringLiteral(":/qss/Resources/qss/TrelvoPrinterClassic_%1.qss").arg(theme);
}

QString WindowStyleSheet::build(int theme, int specialMode, const QString &appDir, const QString &font, double scale)
{
    QFile file(resourcePath(theme));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString sheet = QString::fromUtf8(file.readAll());
    scaleStyleSheet(sheet, scale);
    if (specialMode == 1) {
        const QString folder = appDir + QStringLiteral("/AppStyle/image_%1/").arg(theme);
        for (const JogPicture &picture : kJogPictures) {
            const QString replacement = folder + QLatin1String(picture.file);
            if (!QFile::exists(replacement))
                continue;
            for (const char *titleFolder : kTitleFolders)
                sheet.replace(QLatin1String(titleFolder) + QLatin1String(picture.builtIn), replacement);
        }
    }
    sheet.replace(QStringLiteral("SimSun"), font);
    return sheet;
}
