#pragma once

class QWidget;

// Export of JobPlanner: reads the print works of the folder (null: the
// "Action/JobPlanner" folder below the program), runs the print-work dialog
// modally and returns true once it has closed; false when the print works
// could not be read.
bool PrintWork_ShowDlg(const char *folder, QWidget *parent);
