// A WebSocket client of text messages, as much of RFC 6455 as a browser's local debugging endpoint
// needs: Node's own modules only, so that any Node the machine has can drive Firefox.
'use strict';
const crypto = require('crypto');
const { EventEmitter } = require('events');
const http = require('http');

const opcodes = { continuation: 0, text: 1, binary: 2, close: 8, ping: 9, pong: 10 };

class WebSocketClient extends EventEmitter {
  constructor(socket, head) {
    super();
    this.socket = socket;
    this.received = Buffer.from(head);
    this.fragments = [];
    socket.on('data', (chunk) => {
      this.received = Buffer.concat([this.received, chunk]);
      this.readFrames();
    });
    socket.on('close', () => this.emit('close'));
    socket.on('error', () => {});  // 'close' follows
    if (this.received.length) setImmediate(() => this.readFrames());
  }

  readFrames() {
    for (;;) {
      const b = this.received;
      if (b.length < 2) return;
      const final = (b[0] & 0x80) !== 0;
      const opcode = b[0] & 0x0f;
      let length = b[1] & 0x7f;
      let at = 2;
      if (length === 126) {
        if (b.length < 4) return;
        length = b.readUInt16BE(2);
        at = 4;
      } else if (length === 127) {
        if (b.length < 10) return;
        length = Number(b.readBigUInt64BE(2));
        at = 10;
      }
      if (b.length < at + length) return;
      const payload = b.subarray(at, at + length);  // a server's frames are not masked
      this.received = b.subarray(at + length);
      if (opcode === opcodes.ping) {
        this.sendFrame(opcodes.pong, payload);
      } else if (opcode === opcodes.close) {
        this.socket.end();
      } else if (opcode === opcodes.text || opcode === opcodes.binary || opcode === opcodes.continuation) {
        this.fragments.push(Buffer.from(payload));
        if (final) {
          const message = Buffer.concat(this.fragments).toString('utf8');
          this.fragments = [];
          this.emit('message', message);
        }
      }
    }
  }

  // A client's frames are masked, as the protocol demands.
  sendFrame(opcode, payload) {
    let header;
    if (payload.length < 126) {
      header = Buffer.from([0x80 | opcode, 0x80 | payload.length]);
    } else if (payload.length < 65536) {
      header = Buffer.from([0x80 | opcode, 0x80 | 126, 0, 0]);
      header.writeUInt16BE(payload.length, 2);
    } else {
      header = Buffer.alloc(10);
      header[0] = 0x80 | opcode;
      header[1] = 0x80 | 127;
      header.writeBigUInt64BE(BigInt(payload.length), 2);
    }
    const mask = crypto.randomBytes(4);
    const masked = Buffer.alloc(payload.length);
    for (let i = 0; i < payload.length; ++i) masked[i] = payload[i] ^ mask[i & 3];
    this.socket.write(Buffer.concat([header, mask, masked]));
  }

  send(text) { this.sendFrame(opcodes.text, Buffer.from(text, 'utf8')); }

  close() { this.socket.destroy(); }
}

function connectWebSocket(url) {
  const { hostname, port, pathname } = new URL(url);
  return new Promise((resolve, reject) => {
    const request = http.request({
      host: hostname, port, path: pathname,
      headers: { Connection: 'Upgrade', Upgrade: 'websocket', 'Sec-WebSocket-Version': '13',
                 'Sec-WebSocket-Key': crypto.randomBytes(16).toString('base64') },
    });
    request.on('upgrade', (response, socket, head) => resolve(new WebSocketClient(socket, head)));
    request.on('response', (response) => reject(new Error(`${url}: HTTP ${response.statusCode}, not a WebSocket`)));
    request.on('error', reject);
    request.end();
  });
}

module.exports = { connectWebSocket };
