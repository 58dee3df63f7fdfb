#include "TrelvoPrinterClassic.h"

TrelvoPrinterClassic *TrelvoPrinterClassic::s_instance = nullptr;

TrelvoPrinterClassic::TrelvoPrinterClassic(QWidget *parent)
    : QMainWindow(parent)
{
    s_instance = this;
    setObjectName(QStringLiteral("TrelvoPrinterClassic"));
}

TrelvoPrinterClassic::~TrelvoPrinterClassic()
{
    if (s_instance == this)
        s_instance = nullptr;
}

TrelvoPrinterClassic *TrelvoPrinterClassic::instance()
{
    return s_instance;
}
