// The engineering page's software options.
#include "EngineerSetWidget.h"

#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "PrintLogReader.h"
#include "ui_EngineerSetWidget.h"

#include <QCoreApplication>
#include <QFontDatabase>

// Builds a fresh object on each call. It holds references to the two config singletons and no
// option values of its own, so loading through one object and saving through another reach the
// same stores. The path of the running executable is what the autostart entry is compared with and
// written for.
EngineerSoftOptions EngineerSetWidget::softOptions() const
{
    return EngineerSoftOptions(*AppUiEnvConfig::instance()->config(), *AppCenterEnvConfig::instance()->config(),
                               AutoStartEntry(), QCoreApplication::applicationFilePath());
}

void EngineerSetWidget::loadSoftConfig()
{
    const EngineerSoftOptions::Values v = softOptions().load();
    // Skips a value the box has no entry for and leaves the current selection; setCurrentIndex
    // itself would deselect everything. With three entries, 0 to 2 are applied while -1 or 3 is
    // ignored.
    const auto index = [](QComboBox *box, int value) {
        if (value >= 0 && value < box->count())
            box->setCurrentIndex(value);
    };
    index(ui->comboBox_73, v.autoRun);
    index(ui->comboBox_86, v.ripLayout);
    index(ui->comboBox_87, v.configShow);
    index(ui->comboBox_75, v.remind);
    index(ui->comboBox_84, v.rememberTasks);
    // The fields are filled even when their group is hidden, because softOptionValues reads them
    // back all the same: a blank port would be refused by check and a blank address stored over
    // the real one.
    ui->groupBox_27->setVisible(v.clientShow == 1);
    index(ui->comboBox_79, v.clientShow);
    index(ui->comboBox_77, v.clientEnable);
    ui->lineEdit_3->setText(v.clientUrl);
    ui->groupBox_28->setVisible(v.serverShow == 1);
    index(ui->comboBox_83, v.serverShow);
    index(ui->comboBox_81, v.serverEnable);
    ui->lineEdit_10->setText(v.serverPort);
    index(ui->comboBox_76, v.loadConfigMode);
    index(ui->comboBox_78, v.cleanDialog);
    index(ui->comboBox_80, v.printWallIcon);
    ui->lineEdit_53->setText(v.heartbeat);
    index(ui->comboBox_82, v.logMode);
    ui->lineEdit_2->setText(v.previewSize);

    ui->comboBox_85->clear();
    ui->comboBox_85->addItems(QFontDatabase().families());
    // findText gives -1 for a font that is not installed here, so nothing is selected.
    // softOptionValues turns that into an empty font, which save skips, and the stored name
    // survives.
    ui->comboBox_85->setCurrentIndex(ui->comboBox_85->findText(v.font, Qt::MatchExactly));

    if (v.logMode == 1) {
        const double area = PrintLogReader::areaSum(PrintLogReader::filePath(appDir()));
        ui->label_printAreaCount->setText(QStringLiteral("%1 m2").arg(area, 0, 'f', 3));
    }
}

EngineerSoftOptions::Values EngineerSetWidget::softOptionValues() const
{
    EngineerSoftOptions::Values v;
    v.previewSize = ui->lineEdit_2->text();
    v.remind = ui->comboBox_75->currentIndex();
    v.autoRun = ui->comboBox_73->currentIndex();
    v.loadConfigMode = ui->comboBox_76->currentIndex();
    v.cleanDialog = ui->comboBox_78->currentIndex();
    v.printWallIcon = ui->comboBox_80->currentIndex();
    v.ripLayout = ui->comboBox_86->currentIndex();
    v.configShow = ui->comboBox_87->currentIndex();
    v.font = ui->comboBox_85->currentIndex() >= 0 ? ui->comboBox_85->currentText() : QString();
    v.rememberTasks = ui->comboBox_84->currentIndex();
    v.clientShow = ui->comboBox_79->currentIndex();
    v.clientEnable = ui->comboBox_77->currentIndex();
    v.heartbeat = ui->lineEdit_53->text();
    v.clientUrl = ui->lineEdit_3->text();
    v.serverShow = ui->comboBox_83->currentIndex();
    v.serverEnable = ui->comboBox_81->currentIndex();
    v.serverPort = ui->lineEdit_10->text();
    v.logMode = ui->comboBox_82->currentIndex();
    v.previewField = ui->lineEdit_2;
    v.heartbeatField = ui->lineEdit_53;
    v.serverPortField = ui->lineEdit_10;
    return v;
}
