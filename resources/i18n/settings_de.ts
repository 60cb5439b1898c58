<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
  <context>
    <name>Velarix</name>
    <message>
      <source>Settings cannot be saved</source>
      <translation>Einstellungen können nicht gespeichert werden</translation>
    </message>
    <message>
      <source>Settings not saved: cannot write %1$@ (%2$@).</source>
      <translation>Einstellungen nicht gespeichert: %1$@ kann nicht geschrieben werden (%2$@).</translation>
    </message>
    <message>
      <source>Velarix could not create its data folder at %@.</source>
      <translation>Velarix konnte seinen Datenordner unter %@ nicht anlegen.</translation>
    </message>
    <message>
      <source>Velarix could not find a folder for its data.</source>
      <translation>Velarix hat keinen Ordner für seine Daten gefunden.</translation>
    </message>
    <message>
      <source>Velarix could not write “%1$@”: %2$@. Your changes stay in effect until you quit Velarix and are all saved with the next change once the file can be written.</source>
      <translation>Velarix konnte „%1$@“ nicht schreiben: %2$@. Ihre Änderungen gelten, bis Sie Velarix beenden, und werden alle mit der nächsten Änderung gespeichert, sobald die Datei wieder geschrieben werden kann.</translation>
    </message>
    <message>
      <source>no permission to change the file or its folder</source>
      <translation>keine Berechtigung, die Datei oder ihren Ordner zu ändern</translation>
    </message>
    <message>
      <source>system error: %@</source>
      <translation>Systemfehler: %@</translation>
    </message>
    <message>
      <source>the disk is full</source>
      <translation>der Datenträger ist voll</translation>
    </message>
    <message>
      <source>the disk reported an input/output error</source>
      <translation>der Datenträger meldete einen Ein-/Ausgabefehler</translation>
    </message>
    <message>
      <source>the file system is read-only</source>
      <translation>das Dateisystem ist schreibgeschützt</translation>
    </message>
    <message>
      <source>the written copy came out incomplete</source>
      <translation>die geschriebene Kopie ist unvollständig</translation>
    </message>
  </context>
</TS>
