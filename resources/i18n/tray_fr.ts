<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
  <context>
    <name>Velarix</name>
    <message>
      <source>No hotkey</source>
      <translation>Aucun raccourci</translation>
    </message>
    <message>
      <source>No language pairs enabled</source>
      <translation>Aucune paire de langues activée</translation>
    </message>
    <message>
      <source>Settings</source>
      <translation>Réglages</translation>
    </message>
  </context>
</TS>
