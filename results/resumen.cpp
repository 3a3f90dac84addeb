#include "results/resumen.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include "editions/edicion.h"
#include "entry/engine/entrada_abierta.h"
#include "entry/engine/pantalla_mnt.h"
#include "entry/register/entrada_datos.h"
#include "platform/base/texto_es.h"
#include "platform/print/composicion.h"
#include "platform/print/pagina_twips.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "results/impresion_resultados.h"
#include "results/precalculo.h"
#include "shell/colores.h"
#include "shell/form_inicializar.h"
#include "shell/impresion.h"

namespace vex {

namespace {

const QString kPatron = QStringLiteral("#,##0.00;-#,##0.00;#");
const QString kConjunta = QStringLiteral("C O N J U N T A");
const QString kIndividual = QStringLiteral("I N D I V I D U A L");
const QString kAconsejable = QStringLiteral("La tributación más aconsejable es la ...");
const QString kSinComparar = QStringLiteral("Tributaciones sin comparar.");
const QString kAvisoSinIndividuales[2] = {
    QStringLiteral("No se han calculado las declaraciones individuales: la tributación elegida es la conjunta."),
    QStringLiteral("Para compararlas, deje en blanco la Tributación del contribuyente y calcule de nuevo.")};

// Places of the grid, in twips.
constexpr int kAnchoImporte = 1395, kAltoFila = 255;
constexpr int kColumnas[6] = {2535, 3960, 5385, 6810, 8235, 9660};
constexpr int kIzquierdaRotulos = 600, kArribaCabeceras = 1065;
constexpr int kDeclarantes = 1, kConyuges = 2;

int ArribaFila(int fila) {
  if (fila == 16) return 5580;
  if (fila == 17) return 5880;
  return 1455 + kAltoFila * fila;
}

constexpr bool EsMarca(int celda) { return celda % Resumen::kFilas == Resumen::kFilas - 1; }
constexpr int Marca(int declaracion) { return declaracion * Resumen::kFilas + Resumen::kFilas - 1; }
constexpr int CuotaDiferencial(int declaracion) { return declaracion * Resumen::kFilas + 16; }

QRect RectTwips(int x, int y, int ancho, int alto) {
  return QRect(Pixeles(x), Pixeles(y), Pixeles(ancho), Pixeles(alto));
}

// Row captions 0 to 16; captions 4 and 5 stand on each other's line.
const char* const kRotulos[17] = {"Trabajo",
                                  "Inmobiliario",
                                  "Resto Rdtos.",
                                  "Actividades",
                                  "Mobiliario (B.Ahorro)",
                                  "Saldo Rendimientos",
                                  "Ganancias y Pérdidas",
                                  "Mínimo Per. y Familiar",
                                  "Reducciones Base",
                                  "B. Liquidable General",
                                  "B. Liquidable Ahorro",
                                  "Cuota",
                                  "Deducciones",
                                  "Deduc. Autonómicas",
                                  "Cuota Autoliquidación",
                                  "Pagos a Cuenta",
                                  "CUOTA DIFERENCIAL"};
int FilaDeRotulo(int rotulo) { return rotulo == 4 ? 5 : rotulo == 5 ? 4 : rotulo; }

void Negrita(QWidget& w, bool negrita) {
  QFont f = w.font();
  f.setBold(negrita);
  w.setFont(f);
}

// A field of the taxpayer form; nothing without the form.
QLineEdit* CampoDe(const EntradaAbierta* entrada, int indice) {
  return entrada ? entrada->Formulario().findChild<QLineEdit*>(QStringLiteral("Cmp_") + QString::number(indice))
                 : nullptr;
}

Currency ImporteEtiqueta(const QLabel& l) { return ImporteDesdeTexto(l.text().trimmed()).value_or(Currency()); }

}  // namespace

Resumen::Resumen(EntradaAbierta* entrada, QWidget* padre) : QDialog(padre), entrada_(entrada) {
  setObjectName(QStringLiteral("Resumen"));
  setWindowTitle(QStringLiteral("Resumen de Declaraciones"));
  QFont letra(QStringLiteral("Arial"));
  letra.setPointSizeF(8);
  setFont(letra);
  setFixedSize(Pixeles(11655), Pixeles(7700));
  CrearControles();
  FormInicializar(*this, 0, 0, true, true);
  AplicarColores();
}

void Resumen::CrearControles() {
  sh_[0] = new Shape(this);
  sh_[0]->setObjectName(QStringLiteral("Sh_0"));
  sh_[0]->setGeometry(RectTwips(450, 780, 10755, 5400));
  sh_[1] = new Shape(this);
  sh_[1]->setObjectName(QStringLiteral("Sh_1"));
  sh_[1]->setGeometry(RectTwips(1650, 6690, 6150, 660));

  for (int i = 0; i < kCeldas; ++i) {
    const int fila = i % kFilas, columna = i / kFilas;
    QLabel* l = CrearEtiqueta(this, QStringLiteral("LbImp_") + QString::number(i), QString(),
                         RectTwips(kColumnas[columna], ArribaFila(fila), kAnchoImporte, kAltoFila), fila == 5 || fila == 16,
                         Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    lbImp_[std::size_t(i)] = l;
  }
  for (int r = 0; r < 17; ++r)
    lbCmp_[std::size_t(r)] = CrearEtiqueta(this, QStringLiteral("LbCmp_") + QString::number(r), QString::fromUtf8(kRotulos[r]),
                                      RectTwips(kIzquierdaRotulos, ArribaFila(FilaDeRotulo(r)) + 30, 1875, kAltoFila),
                                      r == 5 || r == 16);
  const int anchoIndividuales = kColumnas[5] + kAnchoImporte - kColumnas[1];
  lbCmp_[18] = CrearEtiqueta(this, QStringLiteral("LbCmp_18"), QStringLiteral("I N D I V I D U A L E S"),
                        RectTwips(kColumnas[1], 810, anchoIndividuales, kAltoFila), true, Qt::AlignCenter);
  lbCmp_[19] = CrearEtiqueta(this, QStringLiteral("LbCmp_19"),
                        QStringLiteral("      DECLARANTE           CONYUGE                  HIJO 1                    HIJO 2"
                                       "                    HIJO 3"),
                        RectTwips(kColumnas[1], kArribaCabeceras, anchoIndividuales, kAltoFila), true);
  lbCmp_[20] = CrearEtiqueta(this, QStringLiteral("LbCmp_20"), QStringLiteral(" C O N C E P T O S "),
                        RectTwips(kIzquierdaRotulos, kArribaCabeceras, 1875, kAltoFila), true);
  lbCmp_[21] = CrearEtiqueta(this, QStringLiteral("LbCmp_21"), kConjunta,
                        RectTwips(kColumnas[0], kArribaCabeceras, kAnchoImporte, kAltoFila), true, Qt::AlignCenter);

  lbTri_ = CrearEtiqueta(this, QStringLiteral("LbTri"), kAconsejable, RectTwips(1785, 6870, 3450, kAltoFila), false);
  // Over the empty rows of the individual columns.
  lbAviso_ = CrearEtiqueta(this, QStringLiteral("LbAviso"),
                           kAvisoSinIndividuales[0] + QLatin1Char(' ') + kAvisoSinIndividuales[1],
                           RectTwips(kColumnas[1], ArribaFila(4), anchoIndividuales, 5 * kAltoFila), true,
                           Qt::AlignCenter);
  lbAviso_->setWordWrap(true);
  lbAviso_->hide();
  const QString textos[2] = {kConjunta, kIndividual};
  for (int k = 0; k < 2; ++k) {
    op_[std::size_t(k)] = new QRadioButton(textos[k], this);
    op_[std::size_t(k)]->setObjectName(QStringLiteral("Op_") + QString::number(k));
    op_[std::size_t(k)]->setGeometry(RectTwips(5310, k == 0 ? 6780 : 7050, 2400, kAltoFila));
    connect(op_[std::size_t(k)], &QRadioButton::clicked, this, [this, k] { Op_Click(k); });
  }
  struct Boton {
    int indice;
    const char* texto;
    int izquierda;
  } botones[] = {{2, "&Aceptar", 7950}, {1, "&Imprimir", 9150}, {0, "&Salir", 10350}};
  for (const Boton& b : botones) {
    auto* p = new QPushButton(QString::fromUtf8(b.texto), this);
    p->setObjectName(QStringLiteral("CmOp_") + QString::number(b.indice));
    p->setGeometry(RectTwips(b.izquierda, 6780, 1100, 450));
    p->setAutoDefault(false);
    const int i = b.indice;
    connect(p, &QPushButton::clicked, this, [this, i] { CmOp_Click(i); });
    cmOp_[std::size_t(i)] = p;
  }
}

void Resumen::AplicarColores() {
  for (int i = 0; i < kCeldas; ++i) {
    QLabel* l = lbImp_[std::size_t(i)];
    const bool resaltada = i < kFilas || (i % kFilas == 16);
    l->setAutoFillBackground(true);
    FijarColorTexto(*l, ColorTexto);
    FijarColorFondo(*l, resaltada ? ColorCampoMarcado : ColorTema5);
  }
  for (int k = 18; k <= 21; ++k) FijarColorTexto(*lbCmp_[std::size_t(k)], ColorTitulo);
  FijarColorTexto(*lbTri_, ColorTitulo);
  lbAviso_->setAutoFillBackground(true);
  FijarColorTexto(*lbAviso_, ColorTitulo);
  FijarColorFondo(*lbAviso_, ColorTema5);
  for (QRadioButton* o : op_) FijarColorTexto(*o, ColorTitulo);
  FijarColorFondo(*sh_[1], ColorTema5);
  sh_[1]->FijarFondoOpaco(true);
  sh_[1]->lower();
}

void Resumen::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  if (!evento->spontaneous()) Form_Activate();
}

Currency Resumen::Celda(int indice) const {
  return indice >= 0 && indice < kCeldas ? celdas_[std::size_t(indice)] : Currency();
}

int Resumen::Opcion() const { return op_[1]->isChecked() ? 1 : op_[0]->isChecked() ? 0 : -1; }

void Resumen::Form_Activate() {
  const QStringList piezas = lista_.isEmpty() ? QStringList() : lista_.split(u'|');
  for (int i = 0; i < kCeldas; ++i) {
    if (EsMarca(i)) continue;
    const QString pieza = i < piezas.size() ? piezas[i].trimmed() : QString();
    celdas_[std::size_t(i)] = ImporteDesdeTexto(pieza).value_or(Currency());
    lbImp_[std::size_t(i)]->setText(FormatoNumero(celdas_[std::size_t(i)], kPatron));
  }
  // A declaration the run produced has its marker; a joint one alone means the individual
  // returns were not kept, and a recommendation would compare the joint return with nothing.
  auto producida = [&](int d) { return Marca(d) < piezas.size() && !piezas[Marca(d)].trimmed().isEmpty(); };
  bool individual = false;
  for (int d = 1; d <= 5; ++d) individual = individual || producida(d);
  comparada_ = !(producida(0) && !individual);
  lbAviso_->setVisible(!comparada_);
  lbTri_->setText(comparada_ ? kAconsejable : kSinComparar);
  cmOp_[2]->setEnabled(comparada_);
  if (!comparada_) {
    for (QRadioButton* o : op_) {
      o->setAutoExclusive(false);
      o->setChecked(false);
      o->setAutoExclusive(true);
      Negrita(*o, false);
    }
    return;
  }

  Currency s;
  for (int d = 1; d <= 5; ++d) s += Celda(CuotaDiferencial(d));
  const Currency conjunta = Celda(CuotaDiferencial(0));
  int opcion;
  if (s.EsCero() && Celda(kFilas + 4).EsCero() && Celda(kFilas + 5).EsCero()) {
    opcion = 0;
  } else if (conjunta.EsCero() && Celda(4).EsCero()) {
    opcion = 1;
  } else {
    opcion = s >= conjunta ? 0 : 1;  // a tie goes to the joint return
  }
  Op_Click(opcion);
}

void Resumen::Op_Click(int indice) {
  op_[std::size_t(indice)]->setChecked(true);
  for (int k = 0; k < 2; ++k) Negrita(*op_[std::size_t(k)], k == indice);
  cmOp_[2]->setEnabled(true);
}

void Resumen::CmOp_Click(int indice) {
  switch (indice) {
    case 0: done(QDialog::Rejected); break;
    case 1: ImprimirResumen(); break;
    case 2: OpAceptar(); break;
    default: break;
  }
}

void Resumen::OpAceptar() {
  // Nothing reaches the taxpayer form before the adviser confirms, so that a refused choice is
  // never saved with the form later.
  if (Opcion() < 0) return;  // nothing chosen yet
  const bool individual = Opcion() == 1;
  const QString tributacion = individual ? QStringLiteral("Individual") : QStringLiteral("Conjunta");
  const int r = MsgBox(QStringLiteral("La opción de tributación elegida es ") + tributacion.toUpper(),
                       mb::SiNo | mb::Pregunta, QStringLiteral("Información"));
  if (r == rb::Si) {
    QString compensacion = QStringLiteral("No");
    const QLineEdit* estadoCivil = CampoDe(entrada_, 30);
    if (individual && estadoCivil && estadoCivil->text() == QLatin1String("Casado")) {
      for (int d : {kDeclarantes, kConyuges}) {
        QLabel* l = lbImp_[std::size_t(CuotaDiferencial(d))];
        if (l->text().trimmed().isEmpty()) l->setText(QStringLiteral("0"));
      }
      const Currency declarante = ImporteEtiqueta(*lbImp_[std::size_t(CuotaDiferencial(kDeclarantes))]);
      const Currency conyuge = ImporteEtiqueta(*lbImp_[std::size_t(CuotaDiferencial(kConyuges))]);
      const Currency cero;
      if (((declarante < cero && conyuge > cero) || (declarante > cero && conyuge < cero)) &&
          MsgBox(QStringLiteral("¿Desea aplicar compensación entre Cónyuges?"), mb::SiNo | mb::Pregunta,
                 QStringLiteral("Información")) == rb::Si)
        compensacion = QStringLiteral("Sí");
    }
    if (auto* entrada = entrada_ ? qobject_cast<EntradaDatos*>(&entrada_->Formulario()) : nullptr) {
      const std::pair<int, QString> campos[] = {
          {28, QStringLiteral("Pendiente")}, {31, tributacion}, {35, compensacion}};
      for (const auto& [indice, texto] : campos)
        if (QLineEdit* c = CampoDe(entrada_, indice)) c->setText(texto);
      elegida_ = entrada->RegGrabarM();
    }
  }
  done(r == rb::Si ? QDialog::Accepted : QDialog::Rejected);
}

void Resumen::ImprimirResumen() {
  ImprimirConDialogo(this, objectName(), QStringLiteral("ImprimirResumen()"), [this](PaginaTwips& p) {
    Composicion c;
    c.Texto(500, 500, windowTitle() + QStringLiteral(" - Ejercicio Fiscal ") + EdicionActual().Ejercicio(),
            {QStringLiteral("Arial"), 12});
    c.Texto(500, 870, QStringLiteral("Código: ") + TituloContribuyente(entrada_), {QStringLiteral("Arial"), 10});
    // The window's layout, 300 twips right and 2000 down.
    constexpr double dx = 300, dy = 2000;
    const QRectF marco = GeometriaTwips(*sh_[0]);
    c.Caja(dx + marco.x(), dy + marco.y(), marco.width(), marco.height());
    for (const QLabel* l : lbImp_) {
      if (l->text().trimmed().isEmpty()) continue;
      const QRectF g = GeometriaTwips(*l);
      ComponerImporte(c, *l, dx + g.left(), dy + g.top() + 30, l->font().bold(), l->font().italic());
    }
    for (const QLabel* l : lbCmp_) {
      if (!l) continue;
      const QRectF g = GeometriaTwips(*l);
      const QFont f = l->font();
      c.Texto(dx + g.left(), dy + g.top(), l->text(), {f.family(), f.pointSizeF(), f.bold(), f.italic()});
    }
    const double y = dy + GeometriaTwips(*lbTri_).top();
    const QString fuente = lbTri_->font().family();
    c.Texto(dx + kIzquierdaRotulos, y, lbTri_->text(), {fuente, 9, false, true});
    if (Opcion() >= 0) c.Texto(dx + 3800, y, op_[std::size_t(Opcion())]->text(), {fuente, 9, true, true});
    if (!comparada_) {
      // One sentence a line: the notice is wider than the sheet.
      for (int k = 0; k < 2; ++k)
        c.Texto(dx + kIzquierdaRotulos, y + 300 + 240 * k, kAvisoSinIndividuales[k], {fuente, 8, false, true});
    }
    ImprimirConMarco(c, p);
  });
}

}  // namespace vex
