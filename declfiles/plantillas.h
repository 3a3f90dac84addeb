#pragma once
// The page-layout templates of the declaration files ("100_Mat", "714_pdf"): their stored form
// (one line in which ten marker characters stand for fixed strings), the expanded form (one
// section per page, one item line per field) and the table of the last template loaded.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace vex {

class ElementosXml;

struct PlantillaItem {
  std::int16_t Linea = 0;  // column 0; 0 ends the page's items
  std::int16_t InicioDetalle = 0;
  std::int16_t Fuente = 0;
  QString CodigoEspecial;
  QString TipoValor;
  std::int16_t Casilla = 0;
  QString Campo;
  std::int16_t Ancho = 0;
  std::int16_t Grupo = 0;
  std::int16_t FilasGrupo = 0;
  std::int16_t CasillaAux = 0;
  QString TextoSiIgual;
  QString ValorComparado;
  std::int16_t Posicion = 0;
  std::int16_t Longitud = 0;
  QString PostProceso;
  QString ClaveXml;
  QString ReglaVacio;
};

// Items 0 to 350 by pages 0 to N (page 0 unused); an item no line filled is all 0 and empty.
class TablaPlantilla {
 public:
  static constexpr int kItems = 351;
  void Limpiar(int paginas);
  int Paginas() const { return paginas_; }
  // Error 9 outside the table, as an array would. The writable form notes the item as handed
  // out for writing (the walker and the evaluators change items as they go).
  PlantillaItem& Item(int item, int pagina);
  const PlantillaItem& Item(int item, int pagina) const;
  // The load of a run's template cache the table holds (each load of a run has its own number,
  // never given again); 0 for any other content.
  std::uint64_t Origen() const { return origen_; }
  // Back to original, the table as it was loaded: the items handed out for writing since the
  // last Limpiar or Restaurar are copied from it, and nothing else is touched.
  void Restaurar(const TablaPlantilla& original);

 private:
  friend class PlantillasDeLaEjecucion;
  std::size_t Indice(int item, int pagina) const;
  void OlvidarEntregados();

  int paginas_ = 0;
  // Each place of the table names its item in items_ by its number from 1 (0: none, which reads
  // as an empty item): a layout fills a few hundred of its tens of thousands of places, so that
  // clearing or copying a table touches little. An empty place handed out for writing gets an
  // item of its own; items never move, so what Item returned stays valid.
  std::vector<std::uint32_t> lugar_;
  std::deque<PlantillaItem> items_;
  std::vector<bool> entregado_;
  std::vector<std::uint32_t> entregados_;
  // The load of a run's template cache that the table holds; 0 for any other content.
  std::uint64_t origen_ = 0;
};

// The template last loaded, which the writers read.
extern TablaPlantilla PlantillaImpresion;

// The ten strings the markers stand for, in the order they are expanded, and the markers.
inline constexpr int kMarcadores = 10;
const QStringList& TextosMarcados();
const QString& CaracteresMarcadores();

QString ExpandirPlantilla(const QString& texto);
// The inverse: the expanded text in its stored form (the strings replaced in the same order).
QString CompactarPlantilla(const QString& texto);

// The last line of a text file read as Windows-1252; empty when it cannot be read.
QString LeerFicheroTexto(const QString& ruta);

struct ParClave {
  QString clave, valor;
};
// The section after the header: one row per line of it; a row whose line holds no "=" stays
// empty, and the section's last line is never read. encontrada: 1 when the section exists.
void LeerSeccionClaves(const QString& texto, const QString& cabecera, std::vector<ParClave>& pares, int& encontrada);

// The parts go to partes[inicio], partes[inicio + 1] ...; the list ends with one empty part
// after the last. Returns the index after the last part.
int SepararCadena(const QString& texto, const QString& separador, QStringList& partes, int inicio);

// Loads the template of that model ("100" or "714") into PlantillaImpresion. A missing file is
// told to the user and leaves the table cleared; a malformed item line raises the error, the
// items before it staying loaded. False when the file is missing. While a
// PlantillasDeLaEjecucion lives, a template it has read is not read again.
bool CargarPlantillaImpresion(const QString& ruta, int paginas, const QString& modelo);

// The section template's whole text (Windows-1252); empty when it cannot be read. While a
// PlantillasDeLaEjecucion lives, each path is read once (a text that could not be read is tried
// again); the writers work on their own copy.
QString LeerPlantillaSecciones(const QString& ruta);

// The elements of a section template's text (as read, or with some of its placeholders
// filled), each cut once. While a PlantillasDeLaEjecucion lives, each distinct text is cut for
// the whole run (the files of a run share a few texts); outside a run, afresh for each call.
std::shared_ptr<const ElementosXml> ElementosDeSecciones(const QString& texto);
// The section template's text with every clave replaced by valor. While a PlantillasDeLaEjecucion
// lives, each text and value is replaced once for the whole run, and the same text comes back
// in one buffer for all its files.
QString SeccionesCon(const QString& texto, const QString& clave, const QString& valor);

// For the length of one generation run: each page template (path, pages and model) is read from
// its file once, on its first load, and kept as loaded; every later load of it puts back into
// PlantillaImpresion only the items handed out for writing since, which is what the files in
// between may have changed. Switching between templates parks the working table of one and
// takes up the other's, so a run alternating models 100 and 714 copies no whole table. A
// missing or malformed template is kept as nothing and is tried again on its next load. One made
// while another lives stands in for it until it ends.
class PlantillasDeLaEjecucion {
 public:
  PlantillasDeLaEjecucion();
  ~PlantillasDeLaEjecucion();
  PlantillasDeLaEjecucion(const PlantillasDeLaEjecucion&) = delete;
  PlantillasDeLaEjecucion& operator=(const PlantillasDeLaEjecucion&) = delete;

  bool Cargar(const QString& ruta, int paginas, const QString& modelo);
  QString Secciones(const QString& ruta);
  std::shared_ptr<const ElementosXml> Elementos(const QString& texto);
  QString Con(const QString& texto, const QString& clave, const QString& valor);

 private:
  struct Leida;
  struct Reemplazada {
    QString origen, clave, valor, texto;  // origen held: its buffer stands for its text
  };
  void Aparcar();

  std::vector<std::unique_ptr<Leida>> leidas_;
  std::map<QString, QString> secciones_;  // section templates by path
  std::vector<std::shared_ptr<const ElementosXml>> elementos_;  // by text, a few
  std::vector<Reemplazada> reemplazadas_;                       // a few
  Leida* instalada_ = nullptr;  // the one whose working table PlantillaImpresion should hold
  PlantillasDeLaEjecucion* anterior_ = nullptr;
};

// The items of an expanded layout into the table, as the loader reads them.
void LeerPlantilla(const QString& expandido, int paginas, const QString& modelo, TablaPlantilla& tabla);

// A box that stores a text in numeric form, back to that text; empty when it holds none.
QString ImporteCompacto(const QString& valor);

}  // namespace vex
