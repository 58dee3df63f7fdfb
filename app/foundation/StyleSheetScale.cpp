/*
 * Turns the size tokens of a style sheet into pixel values that fit the screen. The screen width
 * picks a factor in steps, WSIZE tokens are multiplied by it, and SIZESEP tokens by it and a
 * second multiplier that depends on it.
 */
#include "StyleSheetScale.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

namespace {

// Replaces each token match by int(n * multiplier) "px", left to right in one
// pass; the search goes on after each replacement.
void replaceTokens(QString &text, const QRegularExpression &token, double multiplier)
{
    int pos = 0;
    for (;;) {
        const QRegularExpressionMatch m = token.match(text, pos);
        if (!m.hasMatch())
            return;
        bool ok = false;
        int n = m.captured(1).toInt(&ok, 10);
        if (!ok)
            n = 0; // a number beyond 32 bits counts as 0
        // The cast cuts off the fraction: WSIZE_15 at factor 1.25 is 18.75 and becomes "18px".
        const QString replacement = QStringLiteral("%1px").arg(static_cast<int>(n * multiplier));
        text.replace(m.capturedStart(), m.capturedLength(), replacement);
        pos = m.capturedStart() + replacement.size();
    }
}

} // namespace

double uiScaleFactorForWidth(int screenWidth)
{
    // Integer division makes each step reach 19 pixels past its round width: 1920 and 1939 both
    // give 96 and factor 1.0, while 1940 gives 97 and 1.25. A width of 3840 gives 192 and 2.0.
    const int q = screenWidth / 20;
    if (q <= 96)
        return 1.0;
    if (q <= 128)
        return 1.25;
    if (q <= 144)
        return 1.5;
    if (q <= 168)
        return 1.75;
    return 2.0;
}

double uiScaleFactor()
{
    // Worked out on the first call and then kept, so a later change of screen has no effect, and a
    // first call that finds no screen fixes 1.0 for the whole run.
    static const double factor = [] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        return screen ? uiScaleFactorForWidth(screen->size().width()) : 1.0;
    }();
    return factor;
}

void scaleStyleSheet(QString &styleSheet)
{
    scaleStyleSheet(styleSheet, uiScaleFactor());
}

void scaleStyleSheet(QString &styleSheet, double factor)
{
    static const QRegularExpression wsize(QStringLiteral("WSIZE_(\\d+)"));
    static const QRegularExpression sizesep(QStringLiteral("SIZESEP_(\\d+)"));
    replaceTokens(styleSheet, wsize, factor);
    if (!styleSheet.contains(QLatin1String("SIZESEP")))
        return;
    // Factors 1.0 and 1.25 take 1.3, 1.5 keeps 1.5, 1.75 takes 1.7 and 2.0 takes 1.75. SIZESEP_10
    // at factor 2.0 thus becomes int(10 * 3.5), "35px".
    double k = 1.5;
    if (factor > 1.9)
        k = 1.75;
    else if (factor > 1.6)
        k = 1.7;
    else if (factor < 1.3)
        k = 1.3;
    replaceTokens(styleSheet, sizesep, factor * k);
}
