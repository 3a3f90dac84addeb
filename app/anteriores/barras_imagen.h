#pragma once
// The fiscal-year 2019 edition's data-entry forms: picture buttons in place of the text bars,
// and the search picture of twelve section forms, which the program's forms' port lays over the
// common look (app/puerto_mnt.h).
//
// The pictures are the main window's set of that edition: the navigation pictures (first,
// previous, search, next, last), the operation pictures (exit, delete, save, new, card,
// calculate, preview) and the disabled picture, each 570 × 570 twips in the theme's colour.
#include <QPixmap>
#include <QString>

class QWidget;

namespace vex {

QPixmap ImagenMovimiento(int indice);  // 0 to 4
QPixmap ImagenOperacion(int indice);   // 0 to 6
QPixmap ImagenDesactivada();

// Lays out the form's picture bars: each navigation picture "ImMov_<i>" (0 to 4) and operation
// picture "ImOp_<i>" (0 to 6) 620 twips above the bottom of the form, with the main window's
// picture, its label "LbMov_<i>"/"LbOp_<i>" moved onto it at 570 × 570 twips, its caption
// cleared: the transparent label takes the clicks. The operation bar stops at the first picture
// the form lacks.
void ColocarBotonesImagen(QWidget& formulario);
// The disabled picture on the five navigation pictures and on operations 1, 2, 4, 5 and 6.
void DesactivarBotonesImagen(QWidget& formulario);

// The edition's look of a form as the forms' port lays it: at the end of its screen set-up the
// picture bars and the search picture; at the end of each enabling of its operations the bars
// laid out again, or disabled.
void PonerBarrasImagen(QWidget& formulario);
void HabilitarBarrasImagen(QWidget& formulario, bool habilitar);

// The search picture of a section form: "Im_0" ("Im" on Modulos and Agrarias) beside the views
// picture, on MiembrosUF, Trabajo, Mobiliario, Directa, Modulos, Agrarias, IncrePat, Reducciones,
// DedCuota, DedAuto, OtrosDatos and Pendientes; nothing on any other form. Its click runs the
// form's search (navigation entry 2).
void ColocarImagenBusqueda(QWidget& formulario);
// The click of the form's search picture of that index (-1 the single picture): Trabajo acts on
// any picture of its array, Modulos and Agrarias on their single one, the others on picture 0.
void Im_Click(QWidget& formulario, int indice);

}  // namespace vex
