// Raw printing of official forms over synthetic layouts (test data), through a CUPS scheduler
// the test starts, and through a recording destination where a step must fail.
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>

#include "results/formularios_pan.h"
#include "results/formularios_selec.h"

#include "platform/print/impresora.h"
#include "platform/print/raw.h"
#include "results/formularios_imprimir.h"
#include "tests/results/formularios_base.h"
#include "tests/support/cups_prueba.h"

namespace vex::prueba {
namespace {

const QString kCuadrar =
    "Situe el impreso a la fila-columna correcta y pulse:\n\n  Sí, para volver a cuadrar\n"
    "  No, para continuar el listado\n  Cancelar, para finalizar el listado";
const QString kNombre = "Listado modelo 108 (hoja a hoja)";

// Records every job on its way to the scheduler (or alone, without one); the open numbered
// fallarApertura (from 0) or the write numbered fallarEscritura fails.
class DestinoGrabado {
 public:
  struct Trabajo {
    QString cola, nombre;
    QByteArray bytes;
    bool cerrado = false;
  };
  explicit DestinoGrabado(bool alPlanificador) : alPlanificador_(alPlanificador) {
    real_ = InstalarDestinoCrudo(std::make_unique<Destino>(*this));
  }
  ~DestinoGrabado() { InstalarDestinoCrudo(std::move(real_)); }
  std::vector<Trabajo> trabajos;
  int fallarApertura = -1, fallarEscritura = -1;

 private:
  class Envio : public TrabajoCrudo {
   public:
    Envio(DestinoGrabado& g, std::size_t i, std::unique_ptr<TrabajoCrudo> real) : g_(g), i_(i), real_(std::move(real)) {}
    bool Escribir(const QByteArray& b) override {
      if (g_.escrituras_++ == g_.fallarEscritura) return false;
      g_.trabajos[i_].bytes += b;
      return !real_ || real_->Escribir(b);
    }
    bool Cerrar() override {
      g_.trabajos[i_].cerrado = true;
      return !real_ || real_->Cerrar();
    }
    QString Error() const override { return {}; }

   private:
    DestinoGrabado& g_;
    std::size_t i_;
    std::unique_ptr<TrabajoCrudo> real_;
  };
  class Destino : public DestinoCrudo {
   public:
    explicit Destino(DestinoGrabado& g) : g_(g) {}
    std::unique_ptr<TrabajoCrudo> Abrir(const QString& cola, const QString& nombre, QString& error) override {
      if (g_.aperturas_++ == g_.fallarApertura) {
        error = "refused";
        return nullptr;
      }
      std::unique_ptr<TrabajoCrudo> real;
      if (g_.alPlanificador_) {
        real = g_.real_->Abrir(cola, nombre, error);
        if (!real) return nullptr;
      }
      g_.trabajos.push_back({cola, nombre, {}, false});
      return std::make_unique<Envio>(g_, g_.trabajos.size() - 1, std::move(real));
    }

   private:
    DestinoGrabado& g_;
  };
  bool alPlanificador_;
  int aperturas_ = 0, escrituras_ = 0;
  std::unique_ptr<DestinoCrudo> real_;
};

class ImprimirFormularios : public BaseFormularios {
 protected:
  // The program's printer is the scheduler's queue, on continuous paper.
  void SetUp() override {
    BaseFormularios::SetUp();
    ASSERT_TRUE(cups.Listo()) << cups.Error().toStdString();
    ImpresoraPrograma().setPrinterName(cups.Cola());
    ASSERT_EQ(ImpresoraPrograma().printerName(), cups.Cola());
    ImpresoraPrograma().setPaperSource(QPrinter::Tractor);
  }
  CupsPrueba cups;
  // A model-108 form in memory: each field with its sheet, number, type, width, place and value.
  struct Campo {
    int hoja, indice;
    QString tipo;
    int numCar, x, y;
    QString valor;
  };
  void Formulario(const std::vector<Campo>& campos) {
    std::vector<Def> defs;
    for (const Campo& c : campos) defs.push_back({c.hoja, c.indice, c.tipo, {}, c.numCar});
    Definir(defs);
    imp.modelo = "108";
    imp.ventana = "ImpresosPan";
    std::vector<int> slot(imp.Hojas(), 0);
    for (const Campo& c : campos) {
      CampoImpreso& f = imp.Campo(c.hoja, slot[c.hoja - 1]++);
      f.PCurrX = c.x;
      f.PCurrY = c.y;
      AsignarValorCampo(f, c.valor);
    }
  }
  // Two sheets: a name on line 3 from column 11, an amount on line 5, and on sheet 2 a text cut
  // at the right edge on line 70.
  void DosHojas() {
    Formulario({{1, 1, "A", 12, 1500, 638, QStringLiteral("Muñoz Sáez")},
                {1, 2, "N", 10, 0, 1275, "1234,5"},
                {2, 1, "A", 6, 11700, 17850, "ABCDEF"}});
  }
  // The lines ended by CR LF; what follows the last one, if anything, as a line too.
  static std::vector<QByteArray> Lineas(const QByteArray& bytes) {
    std::vector<QByteArray> r;
    for (qsizetype i = 0; i < bytes.size();) {
      const qsizetype fin = bytes.indexOf("\r\n", i);
      if (fin < 0) {
        r.push_back(bytes.mid(i));
        break;
      }
      r.push_back(bytes.mid(i, fin - i));
      i = fin + 2;
    }
    return r;
  }
};

TEST_F(ImprimirFormularios, DosHojasPorElPlanificadorConLaPreguntaDeCuadrarYNuevosTrabajos) {
  DosHojas();
  DestinoGrabado grabado(true);
  // Yes after line 3: asked again after line 5; No there: never again.
  guion.Mensaje(kCuadrar, rb::Si).Mensaje(kCuadrar, rb::No);
  OpImprimir(imp);
  EXPECT_FALSE(guion.Pendiente());
  for (const CajaVista& c : guion.Vistas()) EXPECT_EQ(c.titulo, "Cuadrar el Impreso");

  ASSERT_EQ(grabado.trabajos.size(), 3u);
  for (const auto& t : grabado.trabajos) {
    EXPECT_EQ(t.cola, "Matricial");
    EXPECT_EQ(t.nombre, kNombre);
    EXPECT_TRUE(t.cerrado);
  }
  EXPECT_EQ(grabado.trabajos[0].bytes.count("\r\n"), 3);
  EXPECT_EQ(grabado.trabajos[1].bytes.count("\r\n"), 2);

  ASSERT_TRUE(cups.EsperarTrabajos(3)) << cups.Registro().toStdString();
  const std::vector<QByteArray> llegados = cups.Trabajos();
  ASSERT_EQ(llegados.size(), 3u);
  QByteArray todo;
  for (std::size_t i = 0; i < llegados.size(); ++i) {
    EXPECT_EQ(llegados[i], grabado.trabajos[i].bytes) << i;
    todo += llegados[i];
  }
  ASSERT_TRUE(todo.endsWith("\r\n"));
  const std::vector<QByteArray> lineas = Lineas(todo);
  ASSERT_EQ(lineas.size(), 140u);
  for (const QByteArray& l : lineas) EXPECT_EQ(l.size(), 80);
  EXPECT_EQ(lineas[2].mid(10, 12), QByteArray("Mu\xA4oz S\xA0" "ez  "));
  EXPECT_EQ(lineas[2].left(10), QByteArray(10, ' '));
  EXPECT_EQ(lineas[4].left(10), "  1.234,50");
  EXPECT_EQ(lineas[139].right(2), "AB");
  for (int i : {0, 1, 3, 69, 70, 138}) EXPECT_EQ(lineas[i].trimmed(), QByteArray()) << i;
}

TEST_F(ImprimirFormularios, CancelarTerminaConSaltoDePagina) {
  DosHojas();
  DestinoGrabado grabado(false);
  guion.Mensaje(kCuadrar, rb::Cancelar);
  OpImprimir(imp);
  EXPECT_FALSE(guion.Pendiente());
  ASSERT_EQ(grabado.trabajos.size(), 2u);
  EXPECT_EQ(grabado.trabajos[0].bytes.count("\r\n"), 3);
  EXPECT_EQ(grabado.trabajos[1].bytes, "\f");
  EXPECT_TRUE(grabado.trabajos[1].cerrado);
  EXPECT_EQ(grabado.trabajos[1].nombre, kNombre);
}

TEST_F(ImprimirFormularios, UnaHojaEnBlancoNoPreguntaYUnImporteQueNoCabeSeMarcaYSeAvisa) {
  // Blank and zero values print nothing.
  Formulario({{1, 1, "A", 10, 0, 255, ""}, {1, 2, "N", 10, 0, 510, "0"}, {1, 3, "P", 10, 0, 765, ""}});
  {
    DestinoGrabado grabado(false);
    OpImprimir(imp);
    ASSERT_EQ(grabado.trabajos.size(), 1u);
    EXPECT_EQ(grabado.trabajos[0].bytes, (QByteArray(80, ' ') + "\r\n").repeated(70));
    EXPECT_TRUE(guion.Vistas().empty());
  }
  // An amount wider than its field fills it with "*"; a text keeps its first characters.
  Formulario({{1, 7, "N", 4, 1500, 255, "12345,67"}, {1, 8, "A", 4, 0, 510, "ABCDEFG"}, {2, 3, "n", 2, 0, 255, "123"}});
  DestinoGrabado grabado(false);
  guion.Mensaje(kCuadrar, rb::No);
  guion.Mensaje("Los valores de estos campos no caben en su casilla y se han impreso con asteriscos:\n\n"
                "  Hoja 1, campo 7\n  Hoja 2, campo 3");
  OpImprimir(imp);
  EXPECT_FALSE(guion.Pendiente());
  const std::vector<QByteArray> lineas = Lineas(grabado.trabajos[0].bytes + grabado.trabajos[1].bytes);
  EXPECT_EQ(lineas[0].mid(10, 5), "**** ");
  EXPECT_EQ(lineas[1].left(5), "ABCD ");
  EXPECT_EQ(lineas[70].left(3), "** ");
}

TEST_F(ImprimirFormularios, UnCampoFueraDeLaPaginaSeInformaYSeDejaFuera) {
  Formulario({{1, 4, "A", 5, 0, 255, "DENTRO"}, {1, 9, "A", 5, 0, 18000, "FUERA"}, {1, 10, "A", 5, -150, 510, "IZQ"}});
  DestinoGrabado grabado(false);
  RegistroErrores registro;
  {
    InformeEnCurso enCurso(&registro);
    guion.Mensaje(kCuadrar, rb::No);
    OpImprimir(imp);
  }
  ASSERT_EQ(registro.Entradas().size(), 2u);
  for (const auto& e : registro.Entradas()) {
    EXPECT_EQ(e.modulo, "Rutinas Impreso");
    EXPECT_EQ(e.rutina, "ErrIPresentarvalor1()");
  }
  EXPECT_TRUE(registro.Entradas()[0].descripcion.contains("campo 9")) << registro.Entradas()[0].descripcion.toStdString();
  QByteArray todo;
  for (const auto& t : grabado.trabajos) todo += t.bytes;
  EXPECT_EQ(todo.count("\r\n"), 70);
  EXPECT_TRUE(todo.startsWith("DENTR "));
  EXPECT_FALSE(todo.contains("FUERA"));
  EXPECT_FALSE(todo.contains("IZQ"));
}

TEST_F(ImprimirFormularios, SinArrastreDeTractorSePreguntaAntes) {
  const QString pregunta =
      "Impresora Matricial\n\nLa impresora por defecto no es del tipo matricial. \n"
      "¿Desea seleccionar ahora una impresora de este estilo?";
  struct Caso {
    int respuesta;
    bool dialogoAceptado;
    bool imprime;
  } casos[] = {{rb::No, false, true}, {rb::Cancelar, false, false}, {rb::Si, false, false}, {rb::Si, true, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.respuesta);
    ImpresoraPrograma().setPrinterName("Matricial");
    ImpresoraPrograma().setPaperSource(QPrinter::Auto);
    Formulario({{1, 1, "A", 5, 0, 255, ""}});
    DestinoGrabado grabado(false);
    Guion g;
    g.Mensaje(pregunta, c.respuesta);
    if (c.respuesta == rb::Si) {
      const bool acepta = c.dialogoAceptado;
      g.Formulario("DialogoImpresora", [acepta](QDialog& d) { acepta ? d.accept() : d.reject(); });
    }
    OpImprimir(imp);
    EXPECT_FALSE(g.Pendiente());
    EXPECT_EQ(g.Vistas().front().titulo, "Información");
    EXPECT_EQ(grabado.trabajos.size(), c.imprime ? 1u : 0u);
  }
}

TEST_F(ImprimirFormularios, UnFalloDelSpoolerTerminaLaImpresionYSeAvisa) {
  const QString noReconoce = "No se reconoce el tipo de impresora.";
  const QString fallo = "No se ha podido imprimir en la impresora Matricial.";
  struct Caso {
    int apertura, escritura;
    QString mensaje;
    std::size_t trabajos, lineas;
  } casos[] = {
      {0, -1, noReconoce, 0, 0},  // the first job
      {1, -1, fallo, 1, 3},       // the job after the question
      {-1, 1, fallo, 1, 1},       // the second line
      {-1, 4, fallo, 2, 4},       // a line of the second job
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.apertura * 10 + c.escritura);
    DosHojas();
    DestinoGrabado grabado(false);
    grabado.fallarApertura = c.apertura;
    grabado.fallarEscritura = c.escritura;
    Guion g;
    if (c.apertura != 0 && c.escritura != 1) g.Mensaje(kCuadrar, rb::Si);
    g.Mensaje(c.mensaje);
    OpImprimir(imp);
    EXPECT_FALSE(g.Pendiente());
    ASSERT_EQ(grabado.trabajos.size(), c.trabajos);
    QByteArray todo;
    for (const auto& t : grabado.trabajos) todo += t.bytes;
    EXPECT_EQ(std::size_t(todo.count("\r\n")), c.lineas);
  }
}

TEST_F(ImprimirFormularios, ElMenuDeLaVentanaImprimeLosModelosQueNoSonEl102) {
  Pos("1", 1, 0, 1, "A", {}, true, "108E", 255);
  QImage hoja(599, 800, QImage::Format_RGB32);
  hoja.fill(Qt::white);
  ASSERT_TRUE(hoja.save(entorno.Edicion() + "108E101.JPG", "JPG"));
  ImpresionFormularios impresion;
  guion.Formulario("SelecCodigo", [](QDialog& d) {
    auto& s = static_cast<SelecCodigo&>(d);
    s.Cmp(0)->setText("T1");
    s.Cmp(1)->setText("2");
    s.CmOp_Click(1);
  });
  ImpresosPan v(impresion);
  v.Parametro = "Modelo 108";
  v.FijarImpreso("T", "108");
  v.show();
  ASSERT_TRUE(v.isVisible());
  v.Form().Campo(1, 0).ValorAlfa = "ALINEADO";
  DestinoGrabado grabado(false);
  guion.Mensaje(kCuadrar, rb::No);
  v.Accion("I&mprimir")->trigger();
  ASSERT_EQ(grabado.trabajos.size(), 2u);
  EXPECT_TRUE(grabado.trabajos[0].bytes.startsWith("    ALINEADO  ")) << grabado.trabajos[0].bytes.left(20).toStdString();  // 600 twips in
  EXPECT_EQ(grabado.trabajos[1].nombre, kNombre);
  guion.Mensaje("¿Salir del modelo?", rb::Si);
  v.close();
  EXPECT_FALSE(guion.Pendiente());
}

}  // namespace
}  // namespace vex::prueba
