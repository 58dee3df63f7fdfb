#pragma once
// The engineering form built on a plain widget with its option lists, as
// the page builds it, for the classes that map it to the record and block.
#include "AppStartup.h"
#include "EngineerFormLists.h"
#include "TrelvoPrinter.h"
#include "ui_EngineerSetWidget.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>

struct BuiltForm
{
    QWidget root;
    Ui_EngineerSetWidgetClass ui;

    BuiltForm()
    {
        ui.setupUi(&root);
        EngineerFormLists::fill(ui);
        ui.spinBox->setRange(-4, 4); // as the page sets it
    }
};

class EngineerModel : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { initFoundationResources(); }

    BuiltForm form;
    Ui_EngineerSetWidgetClass &ui = form.ui;

    static TL_PRINTER_CONFIG zeroRecord()
    {
        TL_PRINTER_CONFIG r;
        std::memset(&r, 0, sizeof r);
        return r;
    }
};
