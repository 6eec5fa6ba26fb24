# The pass's pictures (assets/pictures/passe/*.png, rendered by
# tools/art/render --passe) built into a source file as constant bytes, so
# the module carries its art without any process-wide resource table.
# The file is ${VORNAK_PASSE_ARTE_CPP}; configuring again follows the PNGs.
set(VORNAK_PASSE_ARTE_CPP ${CMAKE_BINARY_DIR}/generated/passe/ArteEmbutida.cpp)
file(GLOB _passe_png CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/pictures/passe/*.png)
list(SORT _passe_png)
# A picture drawn again configures again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_passe_png})
set(_arrays "")
set(_table "")
foreach(_png ${_passe_png})
  get_filename_component(_nome ${_png} NAME_WE)
  string(MAKE_C_IDENTIFIER "p_${_nome}" _id)
  file(READ ${_png} _hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _bytes "${_hex}")
  string(APPEND _arrays "const unsigned char ${_id}[] = {${_bytes}};\n")
  string(APPEND _table "    {\"${_nome}\", ${_id}, int(sizeof(${_id}))},\n")
endforeach()
set(_conteudo "// Generated from assets/pictures/passe; do not edit.\n#include \"kit/ArteEmbutida.h\"\n\nnamespace {\n${_arrays}\nstruct Peca {\n    const char* nome;\n    const unsigned char* dados;\n    int tamanho;\n};\nconst Peca PECAS[] = {\n${_table}    {nullptr, nullptr, 0},\n};\n}  // namespace\n\nQByteArray ArteEmbutida::bytes(const QString& nome)\n{\n    for (const Peca* p = PECAS; p->nome; ++p)\n        if (nome == QLatin1String(p->nome))\n            return QByteArray::fromRawData(reinterpret_cast<const char*>(p->dados), p->tamanho);\n    return {};\n}\n\nQStringList ArteEmbutida::nomes()\n{\n    QStringList l;\n    for (const Peca* p = PECAS; p->nome; ++p)\n        l.append(QLatin1String(p->nome));\n    return l;\n}\n")
if(EXISTS ${VORNAK_PASSE_ARTE_CPP})
  file(READ ${VORNAK_PASSE_ARTE_CPP} _antes)
else()
  set(_antes "")
endif()
if(NOT _antes STREQUAL _conteudo)
  file(WRITE ${VORNAK_PASSE_ARTE_CPP} "${_conteudo}")
endif()
