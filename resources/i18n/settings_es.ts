<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
  <context>
    <name>Velarix</name>
    <message>
      <source>Velarix could not create its data folder at %@.</source>
      <translation>Velarix no pudo crear su carpeta de datos en %@.</translation>
    </message>
    <message>
      <source>Velarix could not find a folder for its data.</source>
      <translation>Velarix no encontró ninguna carpeta para sus datos.</translation>
    </message>
  </context>
</TS>
