#include "entry/register/modelo_filas.h"

#include <QHeaderView>
#include <QTableView>
#include <utility>

#include "platform/base/texto_es.h"
#include "platform/jet/dao.h"
#include "shell/colores.h"

namespace vex {

QString TextoCelda(const jet::Valor& v, const QString& formato) {
  using C = jet::Valor::Clase;
  switch (v.clase()) {
    case C::Nulo: return {};
    case C::Fecha: return FormatoFecha(v.AsDate(), u"dd-mm-yyyy");
    case C::Entero:
    case C::Doble:
    case C::Moneda:
      if (!formato.isEmpty()) return v.clase() == C::Moneda ? FormatoNumero(v.AsCurrency(), formato) : FormatoNumero(v.AsDouble(), formato);
      return v.Texto();
    default: return v.Texto();
  }
}

void ModeloFilas::Cargar(jet::Recordset& rs, QList<ColumnaModelo> columnas) {
  beginResetModel();
  columnas_ = std::move(columnas);
  filas_.clear();
  std::vector<int> posiciones;
  for (const ColumnaModelo& c : columnas_) posiciones.push_back(rs.Fields().IndexOf(c.campo));
  const long antes = rs.RecordCount() > 0 ? rs.AbsolutePosition() : -1;
  if (rs.RecordCount() > 0) {
    filas_.reserve(size_t(rs.RecordCount()));
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
      QStringList fila;
      fila.reserve(columnas_.size());
      for (int k = 0; k < columnas_.size(); ++k)
        fila << (posiciones[k] < 0 ? QString() : TextoCelda(rs.Field(posiciones[k]), columnas_[k].formato));
      filas_.push_back(std::move(fila));
    }
    rs.SetAbsolutePosition(antes < 0 ? 0 : antes);
  }
  endResetModel();
}

QString ModeloFilas::Texto(int fila, int columna) const {
  if (fila < 0 || fila >= int(filas_.size())) return {};
  return filas_[fila].value(columna);
}

int ModeloFilas::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : int(filas_.size()); }
int ModeloFilas::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : int(columnas_.size()); }

QVariant ModeloFilas::data(const QModelIndex& i, int rol) const {
  if (!i.isValid()) return {};
  if (rol == Qt::DisplayRole) return Texto(i.row(), i.column());
  if (rol == Qt::TextAlignmentRole) return QVariant::fromValue(columnas_.value(i.column()).alineacion | Qt::AlignVCenter);
  return {};
}

QVariant ModeloFilas::headerData(int seccion, Qt::Orientation o, int rol) const {
  if (o != Qt::Horizontal || seccion < 0 || seccion >= columnas_.size()) return {};
  if (rol == Qt::DisplayRole) return columnas_[seccion].titulo;
  if (rol == Qt::TextAlignmentRole) return QVariant::fromValue(columnas_[seccion].alineacion | Qt::AlignVCenter);
  return {};
}

QTableView* CrearRejilla(QWidget& padre, const QString& nombre, ModeloFilas& modelo, bool filasEnteras, int altoFila) {
  auto* g = new QTableView(&padre);
  g->setObjectName(nombre);
  g->setModel(&modelo);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setSelectionBehavior(filasEnteras ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
  g->setTabKeyNavigation(false);
  g->setWordWrap(false);
  QHeaderView* filas = g->verticalHeader();
  filas->setMinimumSectionSize(altoFila);
  filas->setDefaultSectionSize(altoFila);
  filas->setSectionResizeMode(QHeaderView::Fixed);
  filas->hide();
  g->horizontalHeader()->setHighlightSections(false);
  g->horizontalHeader()->setFixedHeight(altoFila + 4);
  QPalette p = g->palette();
  p.setColor(QPalette::Highlight, ColorTema1);
  p.setColor(QPalette::HighlightedText, ColorBlanco);
  g->setPalette(p);
  return g;
}

}  // namespace vex
