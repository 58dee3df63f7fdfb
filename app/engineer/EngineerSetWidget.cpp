#include "EngineerSetWidget.h"

#include "Translator.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

EngineerSetWidget::EngineerSetWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("EngineerSetWidget"));
    const auto tr = [](const char *text) {
        return Translator::instance()->translate(QStringLiteral("EngineerSetWidget"), QString::fromUtf8(text));
    };
    setWindowTitle(tr("System set"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("System set"), this));
    auto *close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("btn_close"));
    layout->addWidget(close);
    connect(close, &QPushButton::clicked, this, &EngineerSetWidget::onBtnCloseClicked);
    resize(400, 200);
}

void EngineerSetWidget::onBtnCloseClicked()
{
    close();
    emit sigClose();
}
