<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
  <context>
    <name>Velarix</name>
    <message>
      <source>Cloudflare config is not loaded yet. Restart the app or refresh in Settings.</source>
      <translation>La configuration Cloudflare n’est pas encore chargée. Redémarrez l’app ou actualisez-la dans les Réglages.</translation>
    </message>
    <message>
      <source>Cloudflare error %lld: %@</source>
      <translation>Erreur Cloudflare %lld : %@</translation>
    </message>
    <message>
      <source>Cloudflare returned an empty translation.</source>
      <translation>Cloudflare a renvoyé une traduction vide.</translation>
    </message>
    <message>
      <source>Invalid Cloudflare Worker URL.</source>
      <translation>URL de Cloudflare Worker non valide.</translation>
    </message>
    <message>
      <source>The Velarix online service has no address configured. Set it in the setting vx.cloudflareWorkerURL.</source>
      <translation>Aucune adresse n’est configurée pour le service en ligne Velarix. Définissez-la dans le paramètre vx.cloudflareWorkerURL.</translation>
    </message>
    <message>
      <source>The install token for Cloudflare translations cannot be stored because the keychain is not available. Unlock or set up your keyring and try again.</source>
      <translation>Le jeton d’installation des traductions Cloudflare ne peut pas être enregistré, car le trousseau n’est pas disponible. Déverrouillez ou configurez votre trousseau, puis réessayez.</translation>
    </message>
    <message>
      <source>This install is blocked from Cloudflare translations.</source>
      <translation>Cette installation est bloquée pour les traductions Cloudflare.</translation>
    </message>
    <message>
      <source>This install is blocked: %@</source>
      <translation>Cette installation est bloquée : %@</translation>
    </message>
    <message>
      <source>This install is not authorized for Cloudflare translations.</source>
      <translation>Cette installation n’est pas autorisée pour les traductions Cloudflare.</translation>
    </message>
    <message>
      <source>Too many requests. Try again in %lld hour(s).</source>
      <translation>Trop de requêtes. Réessayez dans %lld heure(s).</translation>
    </message>
    <message>
      <source>Too many requests. Try again in %lld minute(s).</source>
      <translation>Trop de requêtes. Réessayez dans %lld minute(s).</translation>
    </message>
    <message>
      <source>Too many requests. Try again in %lld second(s).</source>
      <translation>Trop de requêtes. Réessayez dans %lld seconde(s).</translation>
    </message>
    <message>
      <source>Unexpected response from Cloudflare.</source>
      <translation>Réponse inattendue de Cloudflare.</translation>
    </message>
  </context>
</TS>
