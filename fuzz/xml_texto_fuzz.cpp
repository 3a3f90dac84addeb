// The XML text helpers over any text: the first line names the element, the rest is the text.
#include "fuzz/comun.h"
#include "shell/xml_texto.h"

using namespace vex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n) {
  const QString todo = fuzz::Utf8(datos, n);
  const qsizetype salto = todo.indexOf(u'\n');
  const QString tag = salto < 0 ? QStringLiteral("a") : todo.left(salto);
  const QString xml = salto < 0 ? todo : todo.mid(salto + 1);
  (void)ExtraerElementoXml(xml, tag);
  (void)ExtraerElementoXml(xml, tag, QStringLiteral("b=\"1\""));
  (void)ElementosXml(xml).Extraer(tag);
  (void)ValorElementoXml(xml, tag);
  (void)QuitarLineasVacias(xml);
  (void)QuitarElementoXml(xml, tag);
  (void)QuitarElementosVacios(xml);
  (void)BorrarElementoXml(xml, tag, true);
  (void)BorrarElementoXml(xml, tag + "+b", false);
  (void)QuitarSubelementoXml(xml, tag, QStringLiteral("c"));
  return 0;
}
