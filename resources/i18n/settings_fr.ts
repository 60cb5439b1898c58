<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
  <context>
    <name>Velarix</name>
    <message>
      <source>Settings cannot be saved</source>
      <translation>Impossible d’enregistrer les réglages</translation>
    </message>
    <message>
      <source>Settings not saved: cannot write %1$@ (%2$@).</source>
      <translation>Réglages non enregistrés : impossible d’écrire %1$@ (%2$@).</translation>
    </message>
    <message>
      <source>Velarix could not create its data folder at %@.</source>
      <translation>Velarix n’a pas pu créer son dossier de données à l’emplacement %@.</translation>
    </message>
    <message>
      <source>Velarix could not find a folder for its data.</source>
      <translation>Velarix n’a trouvé aucun dossier pour ses données.</translation>
    </message>
    <message>
      <source>Velarix could not write “%1$@”: %2$@. Your changes stay in effect until you quit Velarix and are all saved with the next change once the file can be written.</source>
      <translation>Velarix n’a pas pu écrire « %1$@ » : %2$@. Vos modifications restent en vigueur jusqu’à ce que vous quittiez Velarix et seront toutes enregistrées lors de la prochaine modification, dès que le fichier pourra être écrit.</translation>
    </message>
    <message>
      <source>no permission to change the file or its folder</source>
      <translation>aucune autorisation de modifier le fichier ou son dossier</translation>
    </message>
    <message>
      <source>system error: %@</source>
      <translation>erreur système : %@</translation>
    </message>
    <message>
      <source>the disk is full</source>
      <translation>le disque est plein</translation>
    </message>
    <message>
      <source>the disk reported an input/output error</source>
      <translation>le disque a signalé une erreur d’entrée/sortie</translation>
    </message>
    <message>
      <source>the file system is read-only</source>
      <translation>le système de fichiers est en lecture seule</translation>
    </message>
    <message>
      <source>the written copy came out incomplete</source>
      <translation>la copie écrite est incomplète</translation>
    </message>
  </context>
</TS>
