<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
  <context>
    <name>Velarix</name>
    <message>
      <source>Velarix could not create its data folder at %@.</source>
      <translation>Velarix n’a pas pu créer son dossier de données à l’emplacement %@.</translation>
    </message>
    <message>
      <source>Velarix could not find a folder for its data.</source>
      <translation>Velarix n’a trouvé aucun dossier pour ses données.</translation>
    </message>
  </context>
</TS>
