<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
  <context>
    <name>Velarix</name>
    <message>
      <source>Cloudflare config is not loaded yet. Restart the app or refresh in Settings.</source>
      <translation>La configuración de Cloudflare aún no se ha cargado. Reinicia la aplicación o actualízala en Ajustes.</translation>
    </message>
    <message>
      <source>Cloudflare error %lld: %@</source>
      <translation>Error de Cloudflare %lld: %@</translation>
    </message>
    <message>
      <source>Cloudflare returned an empty translation.</source>
      <translation>Cloudflare devolvió una traducción vacía.</translation>
    </message>
    <message>
      <source>Invalid Cloudflare Worker URL.</source>
      <translation>URL de Cloudflare Worker no válida.</translation>
    </message>
    <message>
      <source>The Velarix online service has no address configured. Set it in the setting vx.cloudflareWorkerURL.</source>
      <translation>El servicio en línea de Velarix no tiene ninguna dirección configurada. Indíquela en el ajuste vx.cloudflareWorkerURL.</translation>
    </message>
    <message>
      <source>The install token for Cloudflare translations cannot be stored because the keychain is not available. Unlock or set up your keyring and try again.</source>
      <translation>No se puede guardar el token de instalación para las traducciones de Cloudflare porque el llavero no está disponible. Desbloquea o configura tu llavero e inténtalo de nuevo.</translation>
    </message>
    <message>
      <source>This install is blocked from Cloudflare translations.</source>
      <translation>Esta instalación tiene bloqueadas las traducciones de Cloudflare.</translation>
    </message>
    <message>
      <source>This install is blocked: %@</source>
      <translation>Esta instalación está bloqueada: %@</translation>
    </message>
    <message>
      <source>This install is not authorized for Cloudflare translations.</source>
      <translation>Esta instalación no está autorizada para las traducciones de Cloudflare.</translation>
    </message>
    <message>
      <source>Too many requests. Try again in %lld hour(s).</source>
      <translation>Demasiadas solicitudes. Inténtalo de nuevo en %lld hora(s).</translation>
    </message>
    <message>
      <source>Too many requests. Try again in %lld minute(s).</source>
      <translation>Demasiadas solicitudes. Inténtalo de nuevo en %lld minuto(s).</translation>
    </message>
    <message>
      <source>Too many requests. Try again in %lld second(s).</source>
      <translation>Demasiadas solicitudes. Inténtalo de nuevo en %lld segundo(s).</translation>
    </message>
    <message>
      <source>Unexpected response from Cloudflare.</source>
      <translation>Respuesta inesperada de Cloudflare.</translation>
    </message>
  </context>
</TS>
