<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
  <context>
    <name>Velarix</name>
    <message>
      <source>Could not prepare the glossary: %@</source>
      <translation>Das Glossar konnte nicht vorbereitet werden: %@</translation>
    </message>
    <message>
      <source>Could not save the glossary file: %@</source>
      <translation>Die Glossardatei konnte nicht gespeichert werden: %@</translation>
    </message>
    <message>
      <source>No glossary data is published for %@.</source>
      <translation>Für %@ sind keine Glossardaten veröffentlicht.</translation>
    </message>
    <message>
      <source>The dictionary download stalled: no data arrived for too long. Check your network connection and click Retry.</source>
      <translation>Der Download des Wörterbuchs ist ins Stocken geraten: Zu lange kamen keine Daten an. Prüfen Sie Ihre Netzwerkverbindung und klicken Sie auf „Erneut versuchen“.</translation>
    </message>
    <message>
      <source>The dictionary download was stopped: the server's answer is far larger than any dictionary. Click Retry to try again.</source>
      <translation>Der Download des Wörterbuchs wurde abgebrochen: Die Antwort des Servers ist weit größer als jedes Wörterbuch. Klicken Sie auf „Erneut versuchen“, um es noch einmal zu versuchen.</translation>
    </message>
  </context>
</TS>
