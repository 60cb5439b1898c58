<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
  <context>
    <name>Velarix</name>
    <message>
      <source>Close</source>
      <translation>Cerrar</translation>
    </message>
    <message>
      <source>Copied</source>
      <translation>Copiado</translation>
    </message>
    <message>
      <source>Copy</source>
      <translation>Copiar</translation>
    </message>
    <message>
      <source>Enter or paste text…</source>
      <translation>Escribe o pega texto…</translation>
    </message>
    <message>
      <source>Esc to close</source>
      <translation>Esc para cerrar</translation>
    </message>
    <message>
      <source>Keep window on top</source>
      <translation>Mantener la ventana encima</translation>
    </message>
    <message>
      <source>Language</source>
      <translation>Idioma</translation>
    </message>
    <message>
      <source>No matches</source>
      <translation>Sin coincidencias</translation>
    </message>
    <message>
      <source>Opens a searchable list of languages</source>
      <translation>Abre una lista de idiomas con búsqueda</translation>
    </message>
    <message>
      <source>Original</source>
      <translation>Texto original</translation>
    </message>
    <message>
      <source>Search or type custom…</source>
      <translation>Buscar o escribir otro…</translation>
    </message>
    <message>
      <source>Source</source>
      <translation>Idioma de origen</translation>
    </message>
    <message>
      <source>Source: %@</source>
      <translation>Idioma de origen: %@</translation>
    </message>
    <message>
      <source>Stop keeping window on top</source>
      <translation>Dejar de mantener la ventana encima</translation>
    </message>
    <message>
      <source>Target</source>
      <translation>Idioma de destino</translation>
    </message>
    <message>
      <source>Target: %@</source>
      <translation>Idioma de destino: %@</translation>
    </message>
    <message>
      <source>Text to translate</source>
      <translation>Texto para traducir</translation>
    </message>
    <message>
      <source>The translation will appear here.</source>
      <translation>La traducción aparecerá aquí.</translation>
    </message>
    <message>
      <source>Translate</source>
      <translation>Traducir</translation>
    </message>
    <message>
      <source>Translating…</source>
      <translation>Traduciendo…</translation>
    </message>
    <message>
      <source>Translation</source>
      <translation>Traducción</translation>
    </message>
    <message>
      <source>Translation Window</source>
      <translation>Ventana de traducción</translation>
    </message>
    <message>
      <source>Use “%@”</source>
      <translation>Usar «%@»</translation>
    </message>
  </context>
</TS>
