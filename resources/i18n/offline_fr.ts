<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
  <context>
    <name>Velarix</name>
    <message>
      <source>%@ bytes</source>
      <translation>%@ octets</translation>
    </message>
    <message>
      <source>%@ engine stopped.</source>
      <translation>Le moteur « %@ » s’est arrêté.</translation>
    </message>
    <message>
      <source>%@ engine stopped: %@</source>
      <translation>Le moteur « %@ » s’est arrêté : %@</translation>
    </message>
    <message>
      <source>%@ engine took too long to load.</source>
      <translation>Le moteur « %@ » a mis trop de temps à se charger.</translation>
    </message>
    <message>
      <source>%dh %dm</source>
      <translation>%d h %d min</translation>
    </message>
    <message>
      <source>%dm %ds</source>
      <translation>%d min %d s</translation>
    </message>
    <message>
      <source>%ds</source>
      <translation>%d s</translation>
    </message>
    <message>
      <source>1h %dm</source>
      <translation>1 h %d min</translation>
    </message>
    <message>
      <source>A paragraph is too long for the offline engine. Split it into shorter paragraphs and translate again.</source>
      <translation>Un paragraphe est trop long pour le moteur hors ligne. Découpez-le en paragraphes plus courts et relancez la traduction.</translation>
    </message>
    <message>
      <source>Bundled llama.cpp could not be unpacked.</source>
      <translation>Impossible de décompresser le llama.cpp fourni.</translation>
    </message>
    <message>
      <source>Bundled llama.cpp was not found in the app.</source>
      <translation>Le llama.cpp fourni est introuvable dans l’application.</translation>
    </message>
    <message>
      <source>Downloading EuroLLM model…</source>
      <translation>Téléchargement du modèle EuroLLM…</translation>
    </message>
    <message>
      <source>Downloading Hy-MT2 model…</source>
      <translation>Téléchargement du modèle Hy-MT2…</translation>
    </message>
    <message>
      <source>Downloading LMT-60 model…</source>
      <translation>Téléchargement du modèle LMT-60…</translation>
    </message>
    <message>
      <source>Install failed.</source>
      <translation>L’installation a échoué.</translation>
    </message>
    <message>
      <source>No free port was found for the offline engine.</source>
      <translation>Aucun port libre n’a été trouvé pour le moteur hors ligne.</translation>
    </message>
    <message>
      <source>The %1$@ model download has the wrong size: expected %2$@, received %3$@.</source>
      <translation>Le téléchargement du modèle du moteur « %1$@ » n’a pas la bonne taille : %2$@ attendus, %3$@ reçus.</translation>
    </message>
    <message>
      <source>The %@ engine could not open its model file.</source>
      <translation>Le moteur « %@ » n’a pas pu ouvrir son fichier de modèle.</translation>
    </message>
    <message>
      <source>The %@ engine could not open its model file: %@.</source>
      <translation>Le moteur « %@ » n’a pas pu ouvrir son fichier de modèle : %@.</translation>
    </message>
    <message>
      <source>The folder %1$@ could not be created: %2$@</source>
      <translation>Impossible de créer le dossier %1$@ : %2$@</translation>
    </message>
    <message>
      <source>The llama.cpp runtime could not be moved to %1$@: %2$@</source>
      <translation>Impossible de déplacer l’environnement d’exécution llama.cpp vers %1$@ : %2$@</translation>
    </message>
    <message>
      <source>The model could not be moved to %1$@: %2$@</source>
      <translation>Impossible de déplacer le modèle vers %1$@ : %2$@</translation>
    </message>
    <message>
      <source>The model download failed: the server answered with HTTP status %@.</source>
      <translation>Le téléchargement du modèle a échoué : le serveur a répondu avec le statut HTTP %@.</translation>
    </message>
    <message>
      <source>The model download stalled: no data arrived for too long. Check your network connection and install again.</source>
      <translation>Le téléchargement du modèle est bloqué : aucune donnée n’est arrivée depuis trop longtemps. Vérifiez votre connexion réseau, puis relancez l’installation.</translation>
    </message>
    <message>
      <source>The model download was stopped: the server sent more data than the model holds. Install again to try once more.</source>
      <translation>Le téléchargement du modèle a été arrêté : le serveur a envoyé plus de données que n’en contient le modèle. Réinstallez-le pour réessayer.</translation>
    </message>
    <message>
      <source>The model file of the %@ engine is damaged. Open Settings → Translation → AI Provider and click Reinstall to repair it.</source>
      <translation>Le fichier du modèle du moteur « %@ » est endommagé. Ouvrez Réglages → Traduction → Fournisseur d’IA et cliquez sur « Réinstaller » pour le réparer.</translation>
    </message>
    <message>
      <source>The permissions of %1$@ could not be set: %2$@</source>
      <translation>Impossible de définir les autorisations de %1$@ : %2$@</translation>
    </message>
    <message>
      <source>The selected offline engine is not installed. Open Settings → Translation → AI Provider and click Install Offline Engine.</source>
      <translation>Le moteur hors ligne sélectionné n’est pas installé. Ouvrez Réglages → Traduction → Fournisseur d’IA et cliquez sur « Installer le moteur hors ligne ».</translation>
    </message>
    <message>
      <source>Unpacking llama.cpp…</source>
      <translation>Décompression de llama.cpp…</translation>
    </message>
    <message>
      <source>permission denied</source>
      <translation>permission refusée</translation>
    </message>
    <message>
      <source>the file is missing</source>
      <translation>le fichier est introuvable</translation>
    </message>
  </context>
</TS>
