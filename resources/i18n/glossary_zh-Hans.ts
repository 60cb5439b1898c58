<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
  <context>
    <name>Velarix</name>
    <message>
      <source>Could not prepare the glossary: %@</source>
      <translation>无法准备术语表：%@</translation>
    </message>
    <message>
      <source>Could not save the glossary file: %@</source>
      <translation>无法保存术语表文件：%@</translation>
    </message>
    <message>
      <source>No glossary data is published for %@.</source>
      <translation>尚未发布%@的术语表数据。</translation>
    </message>
    <message>
      <source>The dictionary download stalled: no data arrived for too long. Check your network connection and click Retry.</source>
      <translation>词典下载已停滞：长时间未收到数据。请检查网络连接，然后点击“重试”。</translation>
    </message>
    <message>
      <source>The dictionary download was stopped: the server's answer is far larger than any dictionary. Click Retry to try again.</source>
      <translation>词典下载已中止：服务器的响应远大于任何词典。点击“重试”再试一次。</translation>
    </message>
  </context>
</TS>
