#include "TrelvoPrinterClassic.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TrelvoPrinterClassic window;
    window.show();
    return app.exec();
}
