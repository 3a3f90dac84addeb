// Opens a database (exclusively with "e") and keeps it open until its input closes.
#include <QCoreApplication>
#include <cstdio>

#include "platform/jet/dao.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 3) return 2;
  try {
    vex::jet::Workspace ws;
    vex::jet::Database db = ws.OpenDatabase(QString::fromLocal8Bit(argv[1]), argv[2][0] == 'e', false,
                                            argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());
    std::printf("listo\n");
    std::fflush(stdout);
    while (std::getchar() != EOF) {}
  } catch (const std::exception& e) {
    std::printf("error %s\n", e.what());
    return 1;
  }
  return 0;
}
