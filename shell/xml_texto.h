#pragma once
// Helpers over the text of the XML files the program writes: one element or tag per line,
// each line ended by CR LF and indented with TABs. They tidy the text before it is written.
#include <QHash>
#include <QString>
#include <utility>

namespace vex {

// The first element "<tag>" (or "<tag atributo>") up to the end of its closing "</tag>", with
// the TABs that stand directly before it; empty when either tag is missing.
QString ExtraerElementoXml(const QString& xml, const QString& tag, const QString& atributo = {});
// The elements of one text, each cut as ExtraerElementoXml cuts it the first time it is asked
// for and kept: for a text many elements are taken from again and again (the section template
// of the declaration files). The text cannot change under it.
class ElementosXml {
 public:
  explicit ElementosXml(QString xml) : xml_(std::move(xml)) {}
  const QString& Texto() const { return xml_; }
  QString Extraer(const QString& tag, const QString& atributo = {}) const;

 private:
  QString xml_;
  mutable QHash<QString, QString> cortados_;  // by tag, NUL, attribute
};

// The inner text of the first such element; empty when absent.
QString ValorElementoXml(const QString& xml, const QString& tag, const QString& atributo = {});

// Lines that are blank once their TABs are gone removed; every kept line ends in CR LF.
QString QuitarLineasVacias(const QString& xml);
// Every empty element "<tag></tag>" removed, then the blank lines.
QString QuitarElementoXml(const QString& xml, const QString& tag);
// One pass removing each element whose opening line is followed by its closing line; true when
// it removed any. "modulo1" is never removed.
bool QuitarParVacio(QString& xml);
// Passes until nothing is removed, so that elements emptied by an earlier pass go too.
QString QuitarElementosVacios(const QString& xml);
// The text without the element; elemento is a tag or "tag+atributo". With conSaltoDeLinea the
// CR LF that follows each occurrence goes with it.
QString BorrarElementoXml(const QString& xml, const QString& elemento, bool conSaltoDeLinea);
// The element removed from inside the first element "exterior".
QString QuitarSubelementoXml(const QString& xml, const QString& exterior, const QString& elemento);

}  // namespace vex
