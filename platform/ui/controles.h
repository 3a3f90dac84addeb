#pragma once
// Controls and properties of the classic forms that Qt has no direct match for: the Shape (a
// frame drawn as a rectangle or a rounded box in a border colour, which takes no mouse input),
// and the fore and back colours of any control.
#include <QColor>
#include <QIcon>
#include <QSize>
#include <QWidget>

class QLabel;

namespace vex {

class Shape : public QWidget {
  Q_OBJECT
 public:
  enum class Forma { Rectangulo, Cuadrado, Ovalo, Circulo, RectanguloRedondeado, CuadradoRedondeado };

  explicit Shape(QWidget* parent = nullptr);

  QColor ColorBorde() const { return borde_; }
  void FijarColorBorde(const QColor& c);
  int AnchoBorde() const { return ancho_; }
  void FijarAnchoBorde(int pixeles);
  // The inside is painted only when the back is opaque (transparent by default).
  QColor ColorFondo() const { return fondo_; }
  void FijarColorFondo(const QColor& c);
  bool FondoOpaco() const { return opaco_; }
  void FijarFondoOpaco(bool opaco);
  Forma FormaShape() const { return forma_; }
  void FijarForma(Forma f);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QColor borde_ = Qt::black;
  QColor fondo_ = Qt::white;
  int ancho_ = 1;
  bool opaco_ = false;
  Forma forma_ = Forma::Rectangulo;
};

// The control's text colour (a label's, a field's, a button's).
void FijarColorTexto(QWidget& control, const QColor& c);
QColor ColorTextoDe(const QWidget& control);
// The control's back colour: a button's face, a field's inside, a label's or a frame's area;
// a Shape's inside.
void FijarColorFondo(QWidget& control, const QColor& c);
QColor ColorFondoDe(const QWidget& control);

// A menu entry or button whose window this version lacks: disabled, greyed, with a tooltip that
// says so (and enabled again, without it, once the window is there).
inline const QString kFuncionNoDisponible = QStringLiteral("Función no disponible en esta versión.");
inline constexpr char kPropNoDisponible[] = "NoDisponible";
void MarcarNoDisponible(QWidget& control, bool noDisponible = true);
bool NoDisponible(const QWidget& control);

// A label of that object name, text and place (pixels), bold when asked.
QLabel* CrearEtiqueta(QWidget* padre, const QString& nombre, const QString& texto, const QRect& geometria,
                      bool negrita = false, Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter);

// The main window's icon, which every form takes: that of the window named "Principal" when it
// is loaded, else the program's.
QIcon IconoPrincipal();

// The size in twips of the screen the widget is on (the primary screen when none).
QSize PantallaTwips(const QWidget& w);
// The window's outer size in twips.
QSize TamanoTwips(const QWidget& w);
// Moves the window's outer top left corner to that place of its screen, in twips.
void MoverTwips(QWidget& w, int izquierda, int arriba);

}  // namespace vex
