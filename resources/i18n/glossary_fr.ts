<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
  <context>
    <name>Velarix</name>
    <message>
      <source>Could not prepare the glossary: %@</source>
      <translation>Impossible de préparer le glossaire : %@</translation>
    </message>
    <message>
      <source>Could not save the glossary file: %@</source>
      <translation>Impossible d’enregistrer le fichier du glossaire : %@</translation>
    </message>
    <message>
      <source>No glossary data is published for %@.</source>
      <translation>Aucune donnée de glossaire n’est publiée pour %@.</translation>
    </message>
  </context>
</TS>
