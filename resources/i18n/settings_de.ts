<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
  <context>
    <name>Velarix</name>
    <message>
      <source>Velarix could not create its data folder at %@.</source>
      <translation>Velarix konnte seinen Datenordner unter %@ nicht anlegen.</translation>
    </message>
    <message>
      <source>Velarix could not find a folder for its data.</source>
      <translation>Velarix hat keinen Ordner für seine Daten gefunden.</translation>
    </message>
  </context>
</TS>
