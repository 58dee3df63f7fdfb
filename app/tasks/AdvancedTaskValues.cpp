/*
 * Turns one print task and the printer configuration into the texts and switches a settings window
 * shows, and turns them back into task fields. Loading picks, group by group, between the task's
 * own numbers and the configured ones. Applying parses the number texts first and touches the task
 * only once they have all parsed, then settles the ink multiples and derives the ink flags from
 * them. A separate copy step carries the same set of fields from one task to another.
 */
#include "AdvancedTaskValues.h"

namespace {

QString mm(double value, int decimals = 2)
{
    return QString::number(value, 'f', decimals);
}

// Show modes outside 0..2 are taken as 2, as the margin rows know no more.
int showMode(uint32_t mode)
{
    // Compared while still unsigned, so a huge value gives 2 and cannot turn negative in the cast.
    return mode > 2 ? 2 : int(mode);
}

} // namespace

AdvancedTaskValues AdvancedTaskValues::load(const TL_PRINT_TASK &task, const TL_PRINTER_CONFIG *config)
{
    AdvancedTaskValues v;
    if (config) {
        v.xShowMode = showMode(config->stUiConfig.nXMarginShowMode);
        v.yShowMode = showMode(config->stUiConfig.nYMarginShowMode);
    }

    v.channelInTask = task.bChannelInTask;
    v.colorInk = task.bColorInk;
    const TL_SPECAIL_PRINT_CONFIG *special = config ? &config->stCommonConfig.stSpecailPrintConfig : nullptr;
    // Also true without a configuration, which keeps the three lines below from reading through a
    // null special.
    const bool ownCounts = task.bChannelInTask || !special;
    v.whiteCount = QString::number(ownCounts ? task.nMultyWhiteInk : special->nMultyWhiteInk);
    v.oilCount = QString::number(ownCounts ? task.nMultyOil : special->nMultyOil);
    v.spotCount = QString::number(ownCounts ? task.nMultySpot : special->nMultySpot);

    v.marginInTask = task.bTaskMarginEnable;
    // Both switches come from the task even when the margin numbers below come from the
    // configuration.
    v.yMarginOn = task.nYMarginEn;
    v.ayMarginOn = task.nAStationEn;
    const TL_MARGIN_CONFIG *margins = config ? &config->stCommonConfig.stMarginConfig : nullptr;
    if (task.bTaskMarginEnable || !margins) {
        v.xMargin = mm(task.fXMargin);
        v.axMargin = mm(task.fX2Margin);
        v.yMargin = mm(task.fYMargin);
        v.ayMargin = mm(task.fY2Margin);
        v.zMargin = mm(task.fZMargin);
    } else {
        v.xMargin = mm(margins->fX1Margin);
        v.axMargin = mm(margins->fX2Margin);
        v.yMargin = mm(margins->fY1Margin);
        v.ayMargin = mm(margins->fY2Margin);
        v.zMargin = mm(margins->fZMargin);
    }

    v.otherInTask = task.bTaskOtherParaEnable;
    v.colorBarMode = int(task.nColorBarMode);
    const TL_ECLOSION_CONFIG *eclosion = config ? &config->stCommonConfig.stEclosionConfig : nullptr;
    if (task.bTaskOtherParaEnable || !eclosion) {
        v.eclosionMode = int(task.nEclosionMode);
        // Up to six significant digits without trailing zeros, so 12.5 shows as "12.5"; the
        // configured value below has one fixed decimal.
        v.eclosionPercent = QString::number(task.fEclosionPercent, 'g', 6);
    } else {
        v.eclosionMode = int(eclosion->nEclosionMode);
        v.eclosionPercent = mm(eclosion->fEclosionPercent, 1);
    }
    return v;
}

bool AdvancedTaskValues::apply(TL_PRINT_TASK *task, const TL_PRINTER_CONFIG *config, QString *badField) const
{
    const struct
    {
        const QString &text;
        int32_t *target;
        const char *key;
    } counts[] = {
        {whiteCount, &task->nMultyWhiteInk, "white"},
        {oilCount, &task->nMultyOil, "oil"},
        {spotCount, &task->nMultySpot, "spot"},
    };
    const struct
    {
        const QString &text;
        double *target;
        const char *key;
    } numbers[] = {
        {xMargin, &task->fXMargin, "x"},   {axMargin, &task->fX2Margin, "ax"},
        {yMargin, &task->fYMargin, "y"},   {ayMargin, &task->fY2Margin, "ay"},
        {eclosionPercent, &task->fEclosionPercent, "percent"},
    };
    // Parsed values wait here until all eight texts are good, which is what leaves the task
    // unchanged on a refusal.
    int32_t countValues[3] = {};
    double numberValues[5] = {};
    bool ok = true;
    // Stops at the first bad text, so badField names that one. Empty text and "2.5" both fail as a
    // count, even when the configured multiples would replace it later.
    for (int i = 0; i < 3 && ok; ++i) {
        countValues[i] = counts[i].text.trimmed().toInt(&ok);
        if (!ok && badField)
            *badField = QString::fromLatin1(counts[i].key);
    }
    for (int i = 0; i < 5 && ok; ++i) {
        numberValues[i] = numbers[i].text.trimmed().toDouble(&ok);
        if (!ok && badField)
            *badField = QString::fromLatin1(numbers[i].key);
    }
    if (!ok)
        return false;

    for (int i = 0; i < 3; ++i)
        *counts[i].target = countValues[i];
    for (int i = 0; i < 5; ++i)
        *numbers[i].target = numberValues[i];
    task->bChannelInTask = channelInTask;
    task->bColorInk = colorInk;
    task->nYMarginEn = yMarginOn;
    task->nAStationEn = ayMarginOn;
    task->bTaskMarginEnable = marginInTask;
    task->bTaskOtherParaEnable = otherInTask;
    // A negative mode becomes 0; cast directly, -1 would be stored as 4294967295.
    task->nEclosionMode = uint32_t(qMax(0, eclosionMode));
    task->nColorBarMode = uint32_t(qMax(0, colorBarMode));

    // Without its own channels the task prints the configured multiples; when
    // those cannot be read it keeps what the fields hold.
    if (!channelInTask && config) {
        // Has to follow the writing of the parsed counts, which it replaces.
        const TL_SPECAIL_PRINT_CONFIG &special = config->stCommonConfig.stSpecailPrintConfig;
        task->nMultyWhiteInk = special.nMultyWhiteInk;
        task->nMultyOil = special.nMultyOil;
        task->nMultySpot = special.nMultySpot;
    }
    // Taken from the final multiples: with a typed 2 but a configured 0 and no own channels, the
    // flag ends up false.
    task->bWhiteInk = task->nMultyWhiteInk > 0;
    task->bOilInk = task->nMultyOil > 0;
    task->bSpotInk = task->nMultySpot > 0;
    return true;
}

// The list is kept by hand: a field newly written by apply needs its line here too, or the other
// task keeps its old value.
void AdvancedTaskValues::copyWritten(const TL_PRINT_TASK &from, TL_PRINT_TASK &to)
{
    to.bChannelInTask = from.bChannelInTask;
    to.bColorInk = from.bColorInk;
    to.nMultyWhiteInk = from.nMultyWhiteInk;
    to.nMultyOil = from.nMultyOil;
    to.nMultySpot = from.nMultySpot;
    to.bWhiteInk = from.bWhiteInk;
    to.bOilInk = from.bOilInk;
    to.bSpotInk = from.bSpotInk;
    to.bTaskMarginEnable = from.bTaskMarginEnable;
    to.fXMargin = from.fXMargin;
    to.fX2Margin = from.fX2Margin;
    to.fYMargin = from.fYMargin;
    to.fY2Margin = from.fY2Margin;
    to.nYMarginEn = from.nYMarginEn;
    to.nAStationEn = from.nAStationEn;
    to.bTaskOtherParaEnable = from.bTaskOtherParaEnable;
    to.nEclosionMode = from.nEclosionMode;
    to.fEclosionPercent = from.fEclosionPercent;
    to.nColorBarMode = from.nColorBarMode;
}
