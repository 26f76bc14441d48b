// Entry point of Torvale: the application title, then the four windows in order.
#include "app/About.h"
#include "app/Application.h"
#include "app/Unit1.h"
#include "app/UserPrompts.h"
#include "compiler/Unit3.h"
#include "editor/Unit2.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    torvale::SetUpApplication(app);

    torvale::DialogPrompts prompts;
    torvale::TForm1 form1(prompts);
    torvale::TForm2 form2(&form1, form1.LadderRows, form1.editor, form1.Images(),
                          [&form1] { form1.RepaintLadder(); });
    torvale::TForm3 form3(&form1);
    torvale::TForm4 form4(&form1);
    form1.AttachWindows(&form2, &form3, &form4);
    form1.show();
    return QApplication::exec();
}
