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
    <message>
      <source>The dictionary download stalled: no data arrived for too long. Check your network connection and click Retry.</source>
      <translation>Le téléchargement du dictionnaire est bloqué : aucune donnée n’est arrivée depuis trop longtemps. Vérifiez votre connexion réseau, puis cliquez sur « Réessayer ».</translation>
    </message>
    <message>
      <source>The dictionary download was stopped: the server's answer is far larger than any dictionary. Click Retry to try again.</source>
      <translation>Le téléchargement du dictionnaire a été arrêté : la réponse du serveur est bien plus volumineuse que n’importe quel dictionnaire. Cliquez sur « Réessayer » pour recommencer.</translation>
    </message>
  </context>
</TS>
