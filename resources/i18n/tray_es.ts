<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
  <context>
    <name>Velarix</name>
    <message>
      <source>No hotkey</source>
      <translation>Sin atajo</translation>
    </message>
    <message>
      <source>No language pairs enabled</source>
      <translation>No hay pares de idiomas activados</translation>
    </message>
    <message>
      <source>Settings</source>
      <translation>Ajustes</translation>
    </message>
  </context>
</TS>
