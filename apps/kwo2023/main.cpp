#include <QApplication>

#include "shell/principal.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  auto ventana = vex::ArrancarPrograma();
  return app.exec();
}
