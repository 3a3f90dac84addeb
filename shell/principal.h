#pragma once
// The main window of the program.
#include <QMainWindow>

class QLabel;

namespace vex {

class Principal : public QMainWindow {
  Q_OBJECT
 public:
  explicit Principal(QWidget* parent = nullptr);

 private:
  QLabel* lbEjercicio_;
};

// Builds the main window of the edition and shows it; the caller runs the event loop.
std::unique_ptr<Principal> ArrancarPrograma();

}  // namespace vex
