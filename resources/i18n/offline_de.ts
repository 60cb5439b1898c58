<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
  <context>
    <name>Velarix</name>
    <message>
      <source>%@ bytes</source>
      <translation>%@ Byte</translation>
    </message>
    <message>
      <source>%@ engine stopped.</source>
      <translation>Die Engine „%@“ wurde beendet.</translation>
    </message>
    <message>
      <source>%@ engine stopped: %@</source>
      <translation>Die Engine „%@“ wurde beendet: %@</translation>
    </message>
    <message>
      <source>%@ engine took too long to load.</source>
      <translation>Das Laden der Engine „%@“ hat zu lange gedauert.</translation>
    </message>
    <message>
      <source>%dh %dm</source>
      <translation>%d Std. %d Min.</translation>
    </message>
    <message>
      <source>%dm %ds</source>
      <translation>%d Min. %d Sek.</translation>
    </message>
    <message>
      <source>%ds</source>
      <translation>%d Sek.</translation>
    </message>
    <message>
      <source>1h %dm</source>
      <translation>1 Std. %d Min.</translation>
    </message>
    <message>
      <source>A paragraph is too long for the offline engine. Split it into shorter paragraphs and translate again.</source>
      <translation>Ein Absatz ist zu lang für die Offline-Engine. Teilen Sie ihn in kürzere Absätze auf und übersetzen Sie erneut.</translation>
    </message>
    <message>
      <source>Bundled llama.cpp could not be unpacked.</source>
      <translation>Das mitgelieferte llama.cpp konnte nicht entpackt werden.</translation>
    </message>
    <message>
      <source>Bundled llama.cpp was not found in the app.</source>
      <translation>Das mitgelieferte llama.cpp wurde in der App nicht gefunden.</translation>
    </message>
    <message>
      <source>Downloading EuroLLM model…</source>
      <translation>EuroLLM-Modell wird geladen…</translation>
    </message>
    <message>
      <source>Downloading Hy-MT2 model…</source>
      <translation>Hy-MT2-Modell wird geladen…</translation>
    </message>
    <message>
      <source>Downloading LMT-60 model…</source>
      <translation>LMT-60-Modell wird geladen…</translation>
    </message>
    <message>
      <source>Install failed.</source>
      <translation>Installation fehlgeschlagen.</translation>
    </message>
    <message>
      <source>No free port was found for the offline engine.</source>
      <translation>Für die Offline-Engine wurde kein freier Port gefunden.</translation>
    </message>
    <message>
      <source>The %1$@ model download has the wrong size: expected %2$@, received %3$@.</source>
      <translation>Der Download des Modells der Engine „%1$@“ hat die falsche Größe: erwartet %2$@, erhalten %3$@.</translation>
    </message>
    <message>
      <source>The %@ engine could not open its model file.</source>
      <translation>Die Engine „%@“ konnte ihre Modelldatei nicht öffnen.</translation>
    </message>
    <message>
      <source>The %@ engine could not open its model file: %@.</source>
      <translation>Die Engine „%@“ konnte ihre Modelldatei nicht öffnen: %@.</translation>
    </message>
    <message>
      <source>The folder %1$@ could not be created: %2$@</source>
      <translation>Der Ordner %1$@ konnte nicht erstellt werden: %2$@</translation>
    </message>
    <message>
      <source>The llama.cpp runtime could not be moved to %1$@: %2$@</source>
      <translation>Die llama.cpp-Laufzeitumgebung konnte nicht nach %1$@ verschoben werden: %2$@</translation>
    </message>
    <message>
      <source>The model could not be moved to %1$@: %2$@</source>
      <translation>Das Modell konnte nicht nach %1$@ verschoben werden: %2$@</translation>
    </message>
    <message>
      <source>The model download failed: the server answered with HTTP status %@.</source>
      <translation>Der Download des Modells ist fehlgeschlagen: Der Server antwortete mit dem HTTP-Status %@.</translation>
    </message>
    <message>
      <source>The model download stalled: no data arrived for too long. Check your network connection and install again.</source>
      <translation>Der Download des Modells ist ins Stocken geraten: Zu lange kamen keine Daten an. Prüfen Sie Ihre Netzwerkverbindung und installieren Sie erneut.</translation>
    </message>
    <message>
      <source>The model download was stopped: the server sent more data than the model holds. Install again to try once more.</source>
      <translation>Der Download des Modells wurde angehalten: Der Server hat mehr Daten gesendet, als das Modell umfasst. Installieren Sie erneut, um es noch einmal zu versuchen.</translation>
    </message>
    <message>
      <source>The model file of the %@ engine is damaged. Open Settings → Translation → AI Provider and click Reinstall to repair it.</source>
      <translation>Die Modelldatei der Engine „%@“ ist beschädigt. Öffnen Sie Einstellungen → Übersetzung → KI-Anbieter und klicken Sie auf „Neu installieren“, um sie zu reparieren.</translation>
    </message>
    <message>
      <source>The permissions of %1$@ could not be set: %2$@</source>
      <translation>Die Zugriffsrechte von %1$@ konnten nicht gesetzt werden: %2$@</translation>
    </message>
    <message>
      <source>The selected offline engine is not installed. Open Settings → Translation → AI Provider and click Install Offline Engine.</source>
      <translation>Die ausgewählte Offline-Engine ist nicht installiert. Öffnen Sie Einstellungen → Übersetzung → KI-Anbieter und klicken Sie auf „Offline-Engine installieren“.</translation>
    </message>
    <message>
      <source>Unpacking llama.cpp…</source>
      <translation>llama.cpp wird entpackt…</translation>
    </message>
    <message>
      <source>permission denied</source>
      <translation>Zugriff verweigert</translation>
    </message>
    <message>
      <source>the file is missing</source>
      <translation>die Datei fehlt</translation>
    </message>
  </context>
</TS>
