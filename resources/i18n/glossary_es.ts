<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
  <context>
    <name>Velarix</name>
    <message>
      <source>Could not prepare the glossary: %@</source>
      <translation>No se pudo preparar el glosario: %@</translation>
    </message>
    <message>
      <source>Could not save the glossary file: %@</source>
      <translation>No se pudo guardar el archivo del glosario: %@</translation>
    </message>
    <message>
      <source>No glossary data is published for %@.</source>
      <translation>No hay datos de glosario publicados para %@.</translation>
    </message>
    <message>
      <source>The dictionary download stalled: no data arrived for too long. Check your network connection and click Retry.</source>
      <translation>La descarga del diccionario se detuvo: no llegaron datos durante demasiado tiempo. Comprueba tu conexión de red y haz clic en «Reintentar».</translation>
    </message>
    <message>
      <source>The dictionary download was stopped: the server's answer is far larger than any dictionary. Click Retry to try again.</source>
      <translation>La descarga del diccionario se detuvo: la respuesta del servidor es mucho más grande que cualquier diccionario. Haz clic en «Reintentar» para volver a intentarlo.</translation>
    </message>
  </context>
</TS>
